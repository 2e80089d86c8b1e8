// What the game decides for the page, asked of its wasm: the page's
// language, the files the game loads in the order it needs them, the file
// of a picture that a screen's scale draws, the canvas's size for the room
// the page leaves it, and whether a picture file may be decoded. The page
// asks and passes the answers on; none of these rules is written here.
export function askGame(game) {
  const ask = (name, result, types, args) => game.ccall(name, result, types, args);
  const files = new Map(); // `${density} ${path}` -> its file, asked once
  const KEY_CHUNK = 64 * 1024; // pixels keyed out at a time, through one buffer of the game's memory
  let keyBuffer = 0;
  return {
    // asked: the page's ?lang=; tags: the browser's languages by preference.
    language: (asked, tags) => ask('olvend_choose_language', 'number', ['string', 'string'], [asked, tags.join(',')]),
    // [[path, stage], ...]
    order: () =>
      game
        .UTF8ToString(game._olvend_pack_order())
        .split('\n')
        .filter((line) => line !== '')
        .map((line) => {
          const [stage, path] = line.split('\t');
          return [path, Number(stage)];
        }),
    // The site's files, which the answers below look in.
    listPack: (paths) => ask('olvend_list_pack', null, ['string'], [paths.join('\n')]),
    // The file of picture `path` in the set of `density`, or null.
    fileOf(path, density) {
      const key = `${density} ${path}`;
      if (!files.has(key))
        files.set(key, ask('olvend_picture_file', 'string', ['string', 'number'], [path, density]) || null);
      return files.get(key);
    },
    densityFor: (scale) => game._olvend_density_for(scale),
    // [width, height, scale] of the canvas for an area of device pixels;
    // with none, of the game's picture at its own size.
    fit(...area) {
      const at = (area.length === 2 ? game._olvend_fit(...area) : game._olvend_screen_size()) / 8;
      return Array.from(game.HEAPF64.subarray(at, at + 3));
    },
    // The RGBA `pixels` of a picture without alpha, its see-through colour
    // made clear, in place; whether any pixel was.
    keyOut(pixels) {
      keyBuffer ||= game._malloc(4 * KEY_CHUNK);
      let any = false;
      for (let at = 0; at < pixels.length; at += 4 * KEY_CHUNK) {
        const chunk = pixels.subarray(at, at + 4 * KEY_CHUNK);
        game.HEAPU8.set(chunk, keyBuffer);
        any = game._olvend_key_out(keyBuffer, chunk.length / 4) === 1 || any;
        chunk.set(game.HEAPU8.subarray(keyBuffer, keyBuffer + chunk.length));
      }
      return any;
    },
    // {width, height, alpha} from a picture file's header, or an Error
    // saying why it is not decoded.
    checkPicture(bytes) {
      const pointer = game._malloc(Math.max(1, bytes.length));
      game.HEAPU8.set(bytes, pointer);
      const answer = ask('olvend_picture_check', 'string', ['number', 'number'], [pointer, bytes.length]);
      game._free(pointer);
      if (answer.startsWith('!')) return new Error(answer.slice(1));
      const [width, height, alpha] = answer.split(' ').map(Number);
      return { width, height, alpha: alpha === 1 };
    },
  };
}
