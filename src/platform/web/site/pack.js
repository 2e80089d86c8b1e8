// Loading the site's files before the game starts: the game's wasm, the
// font, the pictures (decoded, black keyed out where a file has no alpha, as
// on the desktop) and the music (decoded), with the bytes received shown on
// the progress bar. A file that cannot be had is kept as the Error saying
// why ("HTTP 404"), for the game to report when it asks for it.
import { report } from './report.js';
import { COLOR_KEY } from './shared_constants.js';

// Whether a picture file carries its own transparency: a PNG with an alpha
// channel or a transparent colour (tRNS). Others (JPEG) get black as their
// see-through colour.
function hasAlpha(bytes) {
  const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 33 || png.some((b, i) => bytes[i] !== b)) return false;
  const colourType = bytes[25];
  if (colourType === 4 || colourType === 6) return true;
  // Walk the chunks up to the image data, looking for tRNS.
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
    const type = String.fromCharCode(bytes[at + 4], bytes[at + 5], bytes[at + 6], bytes[at + 7]);
    if (type === 'tRNS') return true;
    if (type === 'IDAT' || type === 'IEND') return false;
    at += 12 + length;
  }
  return false;
}

// A decoded picture: {source, width, height, seeThrough}. Without alpha,
// pixels of exactly the key colour (black) become see-through.
async function decodePicture(bytes) {
  // The file's own colours, untouched by colour management (as SDL_image
  // gives them); a browser without the option decodes as it does.
  const blob = new Blob([bytes]);
  const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none' })
    .catch(() => createImageBitmap(blob));
  if (hasAlpha(bytes)) return { source: bitmap, width: bitmap.width, height: bitmap.height, seeThrough: true };
  const scratch = document.createElement('canvas');
  scratch.width = bitmap.width;
  scratch.height = bitmap.height;
  const g = scratch.getContext('2d', { willReadFrequently: true });
  g.drawImage(bitmap, 0, 0);
  const pixels = g.getImageData(0, 0, bitmap.width, bitmap.height);
  const data = pixels.data;
  let keyed = false;
  for (let i = 0; i < data.length; i += 4) {
    if (((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) === COLOR_KEY) {
      data[i + 3] = 0;
      keyed = true;
    }
  }
  if (!keyed) return { source: bitmap, width: bitmap.width, height: bitmap.height, seeThrough: false };
  g.putImageData(pixels, 0, 0);
  bitmap.close();
  const keyedBitmap = await createImageBitmap(scratch);
  return { source: keyedBitmap, width: keyedBitmap.width, height: keyedBitmap.height, seeThrough: true };
}

// The music is decoded before any gesture, without an AudioContext (the
// browser would complain about one made before a gesture).
let decoder = null;
function decodeTrack(bytes) {
  if (decoder === null) decoder = new OfflineAudioContext(2, 1, 44100);
  return decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
}

// manifest: [[path, bytes], ...] (written into index.html by make-site.sh);
// bar: the progress bar's element. Fetching starts at once.
export function loadPack(manifest, bar) {
  const received = new Map();  // path -> bytes so far
  function showProgress() {
    let expected = 0;
    let got = 0;
    for (const [path, size] of manifest) {
      expected += size;
      got += Math.min(received.get(path) || 0, size);
    }
    const percent = expected > 0 ? Math.floor((100 * got) / expected) : 100;
    bar.firstElementChild.style.width = `${percent}%`;
    bar.setAttribute('aria-valuenow', String(percent));
  }

  // The file's bytes, or an Error whose message says why not.
  async function fetchBytes(path) {
    let response;
    try {
      response = await fetch(encodeURI(path));
    } catch (error) {
      throw new Error('cannot fetch (network error)');
    }
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      received.set(path, whole.length);
      showProgress();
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
      received.set(path, length);
      showProgress();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  const pictures = new Map();  // path -> picture, or an Error
  const tracks = new Map();    // path -> AudioBuffer, or an Error
  const trackListeners = [];

  // fonts/olvend-gothic.* for Japanese, fonts/olvend-pgothic.* (proportional)
  // for English, or the original fonts put back in their place (ipag.ttf,
  // ipagp.ttf: see fonts/README*.txt on the site).
  const ENGLISH_FONT = /olvend-pgothic|ipagp/;
  async function loadFont(path) {
    try {
      const family = ENGLISH_FONT.test(path) ? 'Olvend PGothic' : 'Olvend Gothic';
      const face = new FontFace(family, await fetchBytes(path));
      await face.load();
      document.fonts.add(face);
    } catch (error) {
      report(path, `${error.message}; texts are drawn in a font of the browser's`);
    }
  }

  async function loadPicture(path) {
    try {
      const bytes = await fetchBytes(path);
      pictures.set(path, await decodePicture(bytes).catch(() => { throw new Error('cannot decode the picture'); }));
    } catch (error) {
      pictures.set(path, error);
    }
  }

  async function loadTrack(path, after) {
    try {
      const bytes = await fetchBytes(path);
      await after;
      tracks.set(path, await decodeTrack(bytes).catch(() => { throw new Error('cannot decode the music'); }));
    } catch (error) {
      tracks.set(path, error);
    }
    for (const listener of trackListeners) listener(path);
  }

  const files = manifest.map(([path]) => path);
  const done = (path) => () => {
    received.set(path, Infinity);
    showProgress();
  };
  const wasm = fetchBytes('olvend.wasm');
  const font = Promise.all(files.filter((path) => path.startsWith('fonts/')).map((path) => loadFont(path).then(done(path))));
  // The game starts once its pictures and font are in. The music, the
  // largest files, is decoded after them, so as not to hold up the first
  // frame; a track asked for before then starts when it is ready.
  const picturesDone = Promise.all(files.filter((path) => path.startsWith('img/'))
    .map((path) => loadPicture(path).then(done(path))));
  const music = Promise.all(files.filter((path) => path.startsWith('mp3/'))
    .map((path) => loadTrack(path, picturesDone).then(done(path))));

  return {
    files, pictures, tracks, wasm,
    ready: Promise.all([font, picturesDone]).then(() => undefined),
    music: music.then(() => undefined),
    // listener(path) once each track has been decoded (or has failed).
    onTrack: (listener) => trackListeners.push(listener),
  };
}
