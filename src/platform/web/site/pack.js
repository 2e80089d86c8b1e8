// Loading the site's files in the order the player needs them: first what
// the title shows (the game's wasm, the page's language's font, the title's
// picture), then in the background the rest, a few at a time: the room's
// pictures, the music, the endings. The other languages' fonts are never
// fetched. Pictures are decoded, the music too. A file that cannot be had is
// kept as the Error saying why ("HTTP 404"), for the game to report when it
// asks for it.
import { report } from './report.js';

// Whether a picture file carries its own transparency: a PNG with an alpha
// channel or a transparent colour (tRNS). Others (JPEG) get black as their
// see-through colour.
function hasAlpha(bytes) {
  const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 33 || png.some((b, i) => bytes[i] !== b)) return false;
  const colourType = bytes[25];
  if (colourType === 4 || colourType === 6) return true;
  // Walk the chunks up to the image data, looking for tRNS.
  for (let at = 8; at + 8 <= bytes.length; ) {
    const length = ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
    const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    if (type === 'tRNS') return true;
    if (type === 'IDAT' || type === 'IEND') return false;
    at += 12 + length;
  }
  return false;
}

// A decoded picture: {source, width, height, alpha}, alpha: whether the
// file has its own transparency. Without it, black is the see-through
// colour where the game draws the picture see-through (screen.js).
async function decodePicture(bytes) {
  // The file's own colours, untouched by colour management (as SDL_image
  // gives them); a browser without the option decodes as it does.
  const blob = new Blob([bytes]);
  const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none' }).catch(() => createImageBitmap(blob));
  return { source: bitmap, width: bitmap.width, height: bitmap.height, alpha: hasAlpha(bytes) };
}

// The music is decoded before any gesture, without an AudioContext (the
// browser would complain about one made before a gesture).
let decoder = null;
function decodeTrack(bytes) {
  if (decoder === null) decoder = new OfflineAudioContext(2, 1, 44100);
  return decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
}

// Files fetched at once in the background: enough to keep the line busy
// across round trips, few enough that the next file the player needs is not
// held up by the last.
const BACKGROUND_FETCHES = 3;

// A picture with words painted in it has a variant per language,
// img/CODE/NAME beside img/NAME: the game loads img/NAME in every language,
// and the page's language's variant is what it gets.
const VARIANT = /^img\/([^/]+)\/(.+)$/;

// everything: [[path, bytes, rank], ...], the site's files in load order
// (written into index.html by make-site.sh); rank 0 is what the title
// needs. Of its fonts (fonts/) only `font` is loaded, {path, family}: the
// page's language's; of the pictures' variants, only `language`'s (its code).
// onProgress() is called as bytes come in (see progress()).
export function loadPack(everything, font, language, onProgress = () => {}) {
  // img/NAME -> img/CODE/NAME for the pictures this language has its own of.
  const variantOf = new Map();
  for (const [path] of everything) {
    const variant = VARIANT.exec(path);
    if (variant && variant[1] === language) variantOf.set(`img/${variant[2]}`, path);
  }
  const sizeOf = new Map(everything.map(([path, size]) => [path, size]));
  const manifest = everything
    .filter(([path]) => (!path.startsWith('fonts/') || path === font.path) && !VARIANT.test(path))
    .map(([path, size, rank]) => [path, variantOf.has(path) ? sizeOf.get(variantOf.get(path)) : size, rank]);
  if (!manifest.some(([path]) => path === font.path)) {
    report(font.path, "not on the site; texts are drawn in a font of the browser's");
  }
  const received = new Map(); // path -> bytes so far (Infinity once settled)

  // Percent of the bytes in, of the title's files and of all.
  function progress() {
    const sums = { title: [0, 0], all: [0, 0] };
    for (const [path, size, rank] of manifest) {
      const got = Math.min(received.get(path) || 0, size);
      for (const key of rank === 0 ? ['title', 'all'] : ['all']) {
        sums[key][0] += got;
        sums[key][1] += size;
      }
    }
    const percent = ([got, expected]) => (expected > 0 ? Math.floor((100 * got) / expected) : 100);
    return { title: percent(sums.title), all: percent(sums.all) };
  }
  const note = (path, bytes) => {
    received.set(path, bytes);
    onProgress();
  };

  // The file's bytes (its language's variant's, for a picture that has
  // one), or an Error whose message says why not.
  async function fetchBytes(path) {
    let response;
    try {
      response = await fetch(encodeURI(variantOf.get(path) ?? path));
    } catch (error) {
      throw new Error('cannot fetch (network error)');
    }
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      note(path, whole.length);
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      note(path, length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  const pictures = new Map(); // path -> picture, Error, or the Promise of one
  const tracks = new Map(); // path -> AudioBuffer, or an Error
  const trackListeners = [];

  // The font, under the family the page draws in (the original face put
  // back in the subset's place does as well: see fonts/README.txt).
  async function loadFont(path) {
    try {
      const face = new FontFace(font.family, await fetchBytes(path));
      await face.load();
      document.fonts.add(face);
    } catch (error) {
      report(path, `${error.message}; texts are drawn in a font of the browser's`);
    }
  }

  // Every picture is known from the start: until it is in, as the Promise of
  // what it will be.
  const settlePicture = new Map();
  for (const [path] of manifest) {
    if (path.startsWith('img/')) pictures.set(path, new Promise((resolve) => settlePicture.set(path, resolve)));
  }

  async function loadPicture(path) {
    let picture;
    try {
      const bytes = await fetchBytes(path);
      picture = await decodePicture(bytes).catch(() => {
        throw new Error('cannot decode the picture');
      });
    } catch (error) {
      picture = error;
    }
    pictures.set(path, picture);
    settlePicture.get(path)(picture);
  }

  async function loadTrack(path) {
    try {
      const bytes = await fetchBytes(path);
      tracks.set(
        path,
        await decodeTrack(bytes).catch(() => {
          throw new Error('cannot decode the music');
        }),
      );
    } catch (error) {
      tracks.set(path, error);
    }
    for (const listener of trackListeners) listener(path);
  }

  let wasm = null;
  // Starts loading one file; resolves once it is settled, whatever came.
  function load(path) {
    let loaded;
    if (path === 'olvend.wasm') {
      wasm = fetchBytes(path);
      loaded = wasm.catch(() => {});
    } else if (path.startsWith('fonts/')) {
      loaded = loadFont(path);
    } else if (path.startsWith('img/')) {
      loaded = loadPicture(path);
    } else if (path.startsWith('mp3/')) {
      loaded = loadTrack(path);
    } else {
      loaded = fetchBytes(path).catch(() => {});
    }
    return loaded.then(() => note(path, Infinity));
  }

  const files = manifest.map(([path]) => path);
  const first = manifest.filter(([, , rank]) => rank === 0).map(([path]) => path);
  const later = manifest.filter(([, , rank]) => rank !== 0).map(([path]) => path);
  const title = Promise.all(first.map(load));
  if (wasm === null) wasm = Promise.reject(new Error('olvend.wasm is not in the pack'));
  // The rest once the title shows (loadRest()), so as not to share the line
  // or the processor with it; in order, a few at a time.
  let loadRest;
  const rest = new Promise((resolve) => {
    loadRest = resolve;
  });
  const all = Promise.all([title, rest]).then(
    () =>
      new Promise((resolve) => {
        let next = 0;
        let running = 0;
        const more = () => {
          if (next >= later.length && running === 0) resolve();
          while (running < BACKGROUND_FETCHES && next < later.length) {
            running += 1;
            load(later[next++]).then(() => {
              running -= 1;
              more();
            });
          }
        };
        more();
      }),
  );

  return {
    files,
    // The variants of pictures the page's language draws.
    variants: [...variantOf.values()],
    pictures,
    tracks,
    wasm,
    progress,
    // The title's files are in (or have failed): the game may start.
    title: title.then(() => undefined),
    // Every file is in (or has failed), the music decoded.
    all: all.then(() => undefined),
    // Starts loading what the title does not need (once).
    loadRest: () => loadRest(),
    // listener(path) once each track has been decoded (or has failed).
    onTrack: (listener) => trackListeners.push(listener),
  };
}
