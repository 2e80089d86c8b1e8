// index.html?debug: window.olvend, what the browser tests need of a running
// page. Off by default; the game plays the same either way.
//   ready            resolves once the pack (music too) is in and the game runs
//   frames()         loop iterations the live game has run
//   state()          the game's state, fields named as in the trace
//   audio()          {context, track, playing, muted, loop, bufferDuration}
//   ended()          whether the live game has ended
//   replay(script, {stopAt, text, size})
//                    stops the live game for good and plays `script` from a
//                    fresh start; resolves to the trace olvend-replay --trace
//                    prints, byte for byte. The canvas keeps the last frame
//                    drawn (frame stopAt, if given) at exactly 800x600
//                    (or size: [width, height], as the page would draw
//                    it there, from the pictures' set for that size, fetched
//                    first), without texts if text is false. No sound.
//   heapBytes()      the size of the game's memory (the wasm heap)
// game() is the compiled game, once made (page.js).
export function exposeDebugHooks({ game, ready, sound, screen, ended }) {
  const string = (pointer) => game().UTF8ToString(pointer);
  window.olvend = {
    ready,
    frames: () => (game() ? game()._olvend_frames() : 0),
    state: () => JSON.parse(string(game()._olvend_state())),
    heapBytes: () => game().HEAP8.length,
    audio: () => sound.state(),
    ended,
    replay: (script, options = {}) =>
      ready
        .then(() => screen.fixSize(options.size))
        .then(() => {
          screen.showTexts(options.text !== false);
          const compiled = game();
          const size = compiled.lengthBytesUTF8(script) + 1;
          const pointer = compiled._malloc(size);
          compiled.stringToUTF8(script, pointer, size);
          const trace = string(compiled._olvend_replay(pointer, options.stopAt || 0));
          compiled._free(pointer);
          if (trace.startsWith('error: ')) throw new Error(trace.slice(7));
          return trace;
        }),
  };
}
