// What the game draws, kept as a list of calls from one clear to the next
// and painted onto the canvas once per animation frame (show()): the
// pictures and the texts, in order, as the web face hands them to the
// screen (screen.js). With it the page
// - paints only the last of the game frames an animation frame ran, when
//   the game asks (it does not for a frame that is the one on the canvas:
//   WebOutput::show);
// - tells that the frame drew a picture still on its way (waiting()): the
//   game then holds, as on a hidden page, until the file is in, and the
//   frame is painted again with it (no screen ever shows without its
//   picture);
// - tells what the frame shows in words (the screen reader's text,
//   reader.js): onFrame(frame) once a frame is shown, with frame =
//   {pictures: [path...], texts: [{x, y, text, color}...]}.
export function makeFrameRecord(screen) {
  let calls = []; // [method, args] since the last clear
  const listeners = [];

  function frame() {
    const pictures = [];
    const texts = [];
    for (const [method, args] of calls) {
      if (method === 'drawImage') pictures.push(screen.pathOf(args[0]));
      else if (method === 'drawText') texts.push({ x: args[0], y: args[1], text: args[2], color: args[3] });
    }
    return { pictures, texts };
  }

  const record =
    (method) =>
    (...args) => {
      calls.push([method, args]);
    };

  return {
    clear() {
      calls = [['clear', []]];
    },
    drawImage: record('drawImage'),
    drawText: record('drawText'),
    waiting: () => calls.some(([method, args]) => method === 'drawImage' && screen.pending(args[0])),
    // Paints the frame drawn last.
    show() {
      for (const [method, args] of calls) screen[method](...args);
      const drawn = frame();
      for (const listener of listeners) listener(drawn);
    },
    onFrame: (listener) => listeners.push(listener),
  };
}
