// One line on the browser's console for a file the game could not use, once
// a file: "olvend: PATH: HTTP 404". The game plays on without it.
const reported = new Set();

export function report(path, reason) {
  if (reported.has(path)) return;
  reported.add(path);
  console.warn(`olvend: ${path}: ${reason}`);
}
