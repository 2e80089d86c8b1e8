// What the game has drawn in its current frame, kept from one clear to the
// next: the pictures and the texts, in order, as the web face handed them
// to the screen (screen.js). With it the page can
// - tell that the frame drew a picture still on its way (waiting()): the
//   game then holds, as on a hidden page, until the file is in, and the
//   frame is drawn again with it (no screen ever shows without its picture);
// - tell what the frame shows in words (the screen reader's text, reader.js),
//   once the frame is complete: onFrame(frame) after the game's call that
//   drew it returns, with frame = {pictures: [path...], texts: [{x, y, text,
//   color}...]}.
export function makeFrameRecord(screen, pathOf) {
  let calls = [];        // [method, args] since the last clear
  let scheduled = false;
  const listeners = [];

  function frame() {
    const pictures = [];
    const texts = [];
    for (const [method, args] of calls) {
      if (method === 'drawImage') pictures.push(pathOf(args[0]));
      else if (method === 'drawText') texts.push({ x: args[0], y: args[1], text: args[2], color: args[3] });
    }
    return { pictures, texts };
  }

  // Once the game's call that drew this frame has returned (a frame, or a
  // whole replay run at once, is drawn within one call).
  function completed() {
    if (scheduled) return;
    scheduled = true;
    queueMicrotask(() => {
      scheduled = false;
      const drawn = frame();
      for (const listener of listeners) listener(drawn);
    });
  }

  function record(method) {
    return (...args) => {
      calls.push([method, args]);
      screen[method](...args);
      completed();
    };
  }

  screen.onArrival((id) => {
    if (calls.some(([method, args]) => method === 'drawImage' && args[0] === id)) {
      for (const [method, args] of calls) screen[method](...args);
    }
  });

  return {
    clear() {
      calls = [['clear', []]];
      screen.clear();
      completed();
    },
    drawImage: record('drawImage'),
    drawText: record('drawText'),
    waiting: () => calls.some(([method, args]) => method === 'drawImage' && screen.pending(args[0])),
    onFrame: (listener) => listeners.push(listener),
  };
}
