// Loading the site's files in the order the player needs them: first what
// the title shows (the game's wasm, the page's language's font, the title's
// picture), then in the background the rest, a few at a time: the room's
// pictures, the music, the endings. The other languages' fonts are never
// fetched. Pictures are decoded, the music too. A file that cannot be had is
// kept as the Error saying why ("HTTP 404"), for the game to report when it
// asks for it.
//
// The pictures come at more densities (img@2x/, img@3x/: the same drawing
// with two and three times the pixels each way): of those only the set the
// screen's scale wants is fetched (setScale()), each picture in place of
// its img/ one; but the title's, which is first shown from img/ (it is there
// soonest) unless the site's kept copy has the sharper one already. On a
// dense screen the title is first shown from its stand-in instead (first/,
// a lossy WebP of img/'s picture, a quarter of its bytes), and whichever
// set the screen wants takes its place once in.
import { HEIGHT, WIDTH, densityFor } from './picture.js';
import { report } from './report.js';
import { PICTURE_DENSITY_MOST, PICTURE_LIMIT_TIMES } from './shared_constants.js';

// img@2x/NAME -> [2, img/NAME]; null for any other path.
const DENSE = /^img@([0-9]+)x\/(.+)$/;
const inDensity = (path, density) => (density === 1 ? path : `img@${density}x/${path.slice('img/'.length)}`);
// first/NAME.webp: the stand-in of img/NAME.jpg (make-site.sh). Held as the
// picture at density 0: any set's own is nearer than it (pictureAt()).
const STAND_IN = /^first\//;
const STAND_IN_AT = 0;
const standInOf = (path) => `first/${path.slice('img/'.length).replace(/\.[^.]*$/, '')}.webp`;

const textAt = (bytes, at, length) => String.fromCharCode(...bytes.subarray(at, at + length));
const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const isPng = (bytes) => bytes.length >= 33 && PNG.every((b, i) => bytes[i] === b);

// The types of a PNG's chunks before its image data.
function pngChunks(bytes) {
  const types = [];
  for (let at = 8; at + 8 <= bytes.length; ) {
    const length = ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
    const type = textAt(bytes, at + 4, 4);
    if (type === 'IDAT' || type === 'IEND') break;
    types.push(type);
    at += 12 + length;
  }
  return types;
}

// Whether a picture file carries its own transparency: a PNG with an alpha
// channel or a transparent colour (tRNS). Others (JPEG) get black as their
// see-through colour.
function hasAlpha(bytes) {
  if (!isPng(bytes)) return false;
  const colourType = bytes[25];
  return colourType === 4 || colourType === 6 || pngChunks(bytes).includes('tRNS');
}

// A WebP: in the site only as a denser set's picture made from a PNG with
// alpha (make-site.sh), which it stands for.
const isWebP = (bytes) => bytes.length >= 12 && textAt(bytes, 0, 4) === 'RIFF' && textAt(bytes, 8, 4) === 'WEBP';

// Whether a picture file says which colours its numbers mean: an ICC
// profile (a JPEG's APP2, a WebP's ICCP chunk, a PNG's iCCP), or a PNG's
// colour space, gamma or primaries. A browser converts such a picture's
// colours; SDL_image gives the numbers as they are.
function saysItsColours(bytes) {
  if (isPng(bytes)) return pngChunks(bytes).some((type) => ['iCCP', 'sRGB', 'gAMA', 'cHRM', 'cICP'].includes(type));
  if (isWebP(bytes)) {
    for (let at = 12; at + 8 <= bytes.length; ) {
      if (textAt(bytes, at, 4) === 'ICCP') return true;
      const length = (bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) | (bytes[at + 7] << 24)) >>> 0;
      at += 8 + length + (length & 1);
    }
    return false;
  }
  // A JPEG's segments up to its scan (SOS, 0xda).
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return false;
  for (let at = 2; at + 4 <= bytes.length && bytes[at] === 0xff && bytes[at + 1] !== 0xda; ) {
    if (bytes[at + 1] === 0xe2 && textAt(bytes, at + 4, 11) === 'ICC_PROFILE') return true;
    at += 2 + ((bytes[at + 2] << 8) | bytes[at + 3]);
  }
  return false;
}

// A picture file's size, [width, height], from its header (a PNG's IHDR, a
// JPEG's frame header, a WebP's VP8, VP8L or VP8X chunk); null where it has
// none of those.
function pictureSize(bytes) {
  const u16 = (at) => (bytes[at] << 8) | bytes[at + 1];
  const le = (at, count) => bytes.subarray(at, at + count).reduceRight((value, byte) => value * 256 + byte, 0);
  if (isPng(bytes)) return [((u16(16) << 16) | u16(18)) >>> 0, ((u16(20) << 16) | u16(22)) >>> 0];
  if (isWebP(bytes) && bytes.length >= 30) {
    const chunk = textAt(bytes, 12, 4);
    if (chunk === 'VP8 ') return [le(26, 2) & 0x3fff, le(28, 2) & 0x3fff];
    if (chunk === 'VP8L') return [(le(21, 4) & 0x3fff) + 1, ((le(21, 4) >>> 14) & 0x3fff) + 1];
    if (chunk === 'VP8X') return [le(24, 3) + 1, le(27, 3) + 1];
    return null;
  }
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  for (let at = 2; at + 9 <= bytes.length && bytes[at] === 0xff; at += 2 + u16(at + 2)) {
    const marker = bytes[at + 1];
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) return [u16(at + 7), u16(at + 5)];
  }
  return null;
}

// The largest picture file the page decodes, as the desktop's: no picture
// is drawn larger than the game's screen at the densest set, so a file
// claiming more than PICTURE_LIMIT_TIMES that on a side (a few hundred
// kilobytes of PNG can claim gigabytes) is refused before decoding.
const LIMIT = [WIDTH * PICTURE_DENSITY_MOST * PICTURE_LIMIT_TIMES, HEIGHT * PICTURE_DENSITY_MOST * PICTURE_LIMIT_TIMES];
class TooLarge extends Error {}

// A decoded picture: {source, width, height, alpha, density}: width and
// height in the game's pixels (the source has `density` times as many each
// way); alpha: whether the file has its own transparency. Without it, black
// is the see-through colour where the game draws the picture see-through
// (screen.js). standIn: the file is a title's stand-in (of a JPEG: no alpha
// either).
async function decodePicture(bytes, density, standIn = false) {
  const [width, height] = pictureSize(bytes) ?? [0, 0];
  if (width > LIMIT[0] || height > LIMIT[1])
    throw new TooLarge(
      `it is ${width}x${height} pixels, more than the ${LIMIT.join('x')} a picture of the game can have`,
    );
  const blob = new Blob([bytes]);
  const alpha = !standIn && (hasAlpha(bytes) || isWebP(bytes));
  // The file's own colours, untouched by colour management, as SDL_image
  // gives them (a browser without the option decodes as it does). Asked
  // for only of a file that says its colours: the same numbers come
  // without it from a file that does not (every picture of the pack), and
  // Chromium decodes three times as fast without it (the 2x title on a
  // slow phone: 45 to 80 ms against 150 to 200).
  const options = saysItsColours(bytes) ? { colorSpaceConversion: 'none' } : {};
  const bitmap = await createImageBitmap(blob, options).catch(() => createImageBitmap(blob));
  // make-site.sh lets in only a denser file of exactly its density times
  // the img/ picture's size; one that is not even a multiple is no copy.
  if (bitmap.width % density !== 0 || bitmap.height % density !== 0) throw new Error('not at its density');
  return { source: bitmap, width: bitmap.width / density, height: bitmap.height / density, alpha, density };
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
// page's language's; of the pictures' variants, only `language`'s (its code);
// of the denser sets, the one setScale() asks for. build: the site's build,
// whose kept copy (the service worker's) may hold the title's sharper
// picture already. onProgress() is called as bytes come in (see progress()).
// standIn: whether the title is first shown from its stand-in, where it has
// one (on a dense screen: page.js). ahead: file -> the Promise of its
// Response (or of null: no network), for files asked for ahead of the page's
// script (early.js); each is taken once, in place of a fetch.
export function loadPack(
  everything,
  font,
  language,
  onProgress = () => {},
  build = null,
  standIn = false,
  ahead = new Map(),
) {
  // img/NAME -> img/CODE/NAME for the pictures this language has its own of.
  const variantOf = new Map();
  for (const [path] of everything) {
    const variant = VARIANT.exec(path);
    if (variant && variant[1] === language) variantOf.set(`img/${variant[2]}`, path);
  }
  const sizeOf = new Map(everything.map(([path, size]) => [path, size]));
  const manifest = everything
    .filter(
      ([path]) =>
        (!path.startsWith('fonts/') || path === font.path) &&
        !VARIANT.test(path) &&
        !DENSE.test(path) &&
        !STAND_IN.test(path),
    )
    .map(([path, size, rank]) => [path, variantOf.has(path) ? sizeOf.get(variantOf.get(path)) : size, rank]);
  if (!manifest.some(([path]) => path === font.path)) {
    report(font.path, "not on the site; texts are drawn in a font of the browser's");
  }
  // The file of picture `path` (img/NAME) at `density`: its language's
  // variant's where it has one, under its own name or, a PNG, as NAME.webp
  // (make-site.sh); null where the site has none that dense (img/ is drawn
  // then).
  const fileOf = (path, density) => {
    if (density === STAND_IN_AT) return sizeOf.has(standInOf(path)) ? standInOf(path) : null;
    const file = inDensity(variantOf.get(path) ?? path, density);
    if (density === 1 || sizeOf.has(file)) return file;
    const webp = file.replace(/\.png$/, '.webp');
    return webp !== file && sizeOf.has(webp) ? webp : null;
  };
  let density = 1; // the set the screen wants
  // The title's pictures: the density each is first fetched at (its
  // stand-in's where it is first shown from that).
  const firstAt = new Map();
  for (const [path, , rank] of manifest) {
    if (rank === 0 && path.startsWith('img/'))
      firstAt.set(path, standIn && fileOf(path, STAND_IN_AT) ? STAND_IN_AT : 1);
  }
  const received = new Map(); // path (a denser file's own) -> bytes so far (Infinity once settled)

  // On a later visit the site's kept copy (the service worker's) is looked
  // in at once for the title's denser files, every set's (the screen's
  // scale is not known yet), and what it holds is read from there rather
  // than through the worker, which would look it up there all the same:
  // on a slow phone each lookup took a tenth of a second. A page no worker
  // serves has no kept copy to look in; and on a first visit, asking the
  // cache storage opens it, which held the title up by a third of a second.
  const keptTitles = new Map(); // file -> the Promise of its kept response, or of null
  if (navigator.serviceWorker?.controller && build !== null) {
    const lookUp = (file) =>
      caches
        .match(encodeURI(file), { cacheName: `olvend-${build}` })
        .catch(() => null) // no kept site to look in (a frame, a private window)
        .then((response) => response ?? null);
    for (const path of firstAt.keys()) {
      for (let at = 2; at <= PICTURE_DENSITY_MOST; at++) {
        const file = fileOf(path, at);
        if (file !== null) keptTitles.set(file, lookUp(file));
      }
    }
  }

  // Percent of the bytes in, of the title's files and of all (each picture
  // in the set wanted now).
  function progress() {
    const sums = { title: [0, 0], all: [0, 0] };
    for (const [path, size, rank] of manifest) {
      const at = rank === 0 ? (firstAt.get(path) ?? 1) : density;
      const dense = path.startsWith('img/') && at !== 1 ? fileOf(path, at) : null;
      const key = dense ?? path;
      const expected = dense ? sizeOf.get(dense) : size;
      const got = Math.min(received.get(key) || 0, expected);
      for (const sum of rank === 0 ? ['title', 'all'] : ['all']) {
        sums[sum][0] += got;
        sums[sum][1] += expected;
      }
    }
    const percent = ([got, expected]) => (expected > 0 ? Math.floor((100 * got) / expected) : 100);
    return { title: percent(sums.title), all: percent(sums.all) };
  }
  const note = (path, bytes) => {
    received.set(path, bytes);
    onProgress();
  };

  // The answer for `file` (the one asked for ahead, the first time), or an
  // Error whose message says why there is none.
  async function fetchFile(file) {
    const early = ahead.get(file);
    ahead.delete(file);
    let response;
    try {
      response = await (early ?? fetch(encodeURI(file)));
    } catch (error) {
      response = null;
    }
    if (response === null) throw new Error('cannot fetch (network error)');
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return response;
  }

  // The game's wasm, compiled (a WebAssembly.Module) as it streams in: off
  // the page's thread and done about when its last byte is in. Read whole
  // and then compiled, on a phone's first visit the title waited a further
  // fifth of a second and more for it. Its bytes are counted for the
  // progress as they pass; it is taken as wasm whatever type the host names.
  async function fetchModule(key) {
    const response = await fetchFile(key);
    if (!response.body || !WebAssembly.compileStreaming)
      return WebAssembly.compile(await fetchBytes(key, key, response));
    let length = 0;
    const counted = new TransformStream({
      transform(chunk, out) {
        length += chunk.length;
        note(key, length);
        out.enqueue(chunk);
      },
    });
    const streamed = new Response(response.body.pipeThrough(counted), {
      headers: { 'Content-Type': 'application/wasm' },
    });
    return WebAssembly.compileStreaming(streamed);
  }

  // The bytes of `file` (by default `key`'s, its language's variant's for a
  // picture that has one), counted under `key`; or an Error whose message
  // says why not. kept: the file's response from the kept site, if read
  // from there already.
  async function fetchBytes(key, file = variantOf.get(key) ?? key, kept = null) {
    const response = kept ?? (await fetchFile(file));
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      note(key, whole.length);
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
      note(key, length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // path -> the first picture in of it, an Error, or the Promise of one
  const pictures = new Map();
  // path -> Map(density -> picture, Error, or null while on its way)
  const versions = new Map();
  const tracks = new Map(); // path -> AudioBuffer, or an Error
  const trackListeners = [];
  const pictureListeners = [];
  const keptFiles = []; // the pictures' files the screen draws, for the service worker to keep
  const keptListeners = [];

  // The picture of `path` to draw at `wanted` density: that set's where it
  // is in, else the nearest in (the denser of two as near); null before any.
  function pictureAtDensity(path, wanted) {
    let best = null;
    let bestDistance = Infinity;
    for (const [at, picture] of versions.get(path) ?? []) {
      if (!picture || picture instanceof Error) continue;
      const distance = 2 * Math.abs(at - wanted) + (at < wanted ? 1 : 0);
      if (distance < bestDistance) [best, bestDistance] = [picture, distance];
    }
    return best;
  }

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

  // Every picture is known from the start: until one of its files is in, as
  // the Promise of what it will be.
  const settlePicture = new Map();
  for (const [path] of manifest) {
    if (!path.startsWith('img/')) continue;
    pictures.set(path, new Promise((resolve) => settlePicture.set(path, resolve)));
    versions.set(path, new Map());
  }

  // Picture `path` at `density`; a denser file that cannot be had is
  // replaced by img/'s.
  async function loadPicture(path, at, kept = null) {
    const held = versions.get(path);
    held.set(at, null);
    const file = fileOf(path, at);
    let picture;
    try {
      const bytes = at === 1 ? await fetchBytes(path) : await fetchBytes(file, file, kept);
      picture = await decodePicture(bytes, Math.max(at, 1), at === STAND_IN_AT).catch((error) => {
        throw error instanceof TooLarge ? error : new Error('cannot decode the picture');
      });
    } catch (error) {
      picture = error;
    }
    held.set(at, picture);
    if (picture instanceof Error) {
      if (at !== 1) {
        report(file, `${picture.message}; drawn from ${path}`);
        if (!held.has(1)) await loadPicture(path, 1);
        return;
      }
      // Where a denser one is in, that one is drawn.
      if (!(pictures.get(path) instanceof Promise)) return;
    } else if (at !== STAND_IN_AT && pictureAtDensity(path, density) === picture) {
      // The file the screen draws: kept for offline play. Never a stand-in:
      // a later visit shows the title from the kept set.
      keptFiles.push(file);
      for (const listener of keptListeners) listener(file);
    }
    if (pictures.get(path) instanceof Promise) {
      pictures.set(path, picture);
      settlePicture.get(path)(picture);
    }
    for (const listener of pictureListeners) listener(path);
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
  const asked = new Set(); // the files other than pictures asked for
  // Starts loading one file (a picture at density `at`, from `kept` if
  // given: see fetchBytes); resolves once it is settled, whatever came.
  function load(path, at = 1, kept = null) {
    let loaded;
    asked.add(path);
    if (path === 'olvend.wasm') {
      wasm = fetchModule(path);
      loaded = wasm.catch(() => {});
    } else if (path.startsWith('fonts/')) {
      loaded = loadFont(path);
    } else if (path.startsWith('img/')) {
      loaded = loadPicture(path, at, kept);
    } else if (path.startsWith('mp3/')) {
      loaded = loadTrack(path);
    } else {
      loaded = fetchBytes(path).catch(() => {});
    }
    return loaded.then(() => note(at === 1 ? path : fileOf(path, at), Infinity));
  }

  // What is still to fetch of `path` at the density wanted now: [path, at],
  // or null. A picture comes in the wanted set's file, or img/'s where the
  // set has none.
  function jobFor(path) {
    if (!path.startsWith('img/')) return asked.has(path) ? null : [path, 1];
    const held = versions.get(path);
    const at = density > 1 && fileOf(path, density) !== null ? density : 1;
    return held.has(at) ? null : [path, at];
  }

  const files = manifest.map(([path]) => path);
  const first = manifest.filter(([, , rank]) => rank === 0).map(([path]) => path);
  // The title's pictures are asked for once the screen's scale is known
  // (setScale(): the page's layout calls it at once; else on the next task).
  let scaleKnown;
  const known = new Promise((resolve) => {
    scaleKnown = resolve;
  });
  setTimeout(scaleKnown, 0);
  const title = Promise.all(
    first.map((path) => (path.startsWith('img/') ? known.then(() => loadTitlePicture(path)) : load(path))),
  );
  if (wasm === null) wasm = Promise.reject(new Error('olvend.wasm is not in the pack'));

  // A title's picture: from the set the screen wants where the site's kept
  // copy has it (it comes from this machine, so the title waits for it
  // rather than show a smaller one first), read straight from there; else
  // from its stand-in or img/ (firstAt).
  async function loadTitlePicture(path) {
    const kept = (await keptTitles.get(fileOf(path, density))) ?? null;
    if (kept === null) return load(path, firstAt.get(path));
    firstAt.set(path, density);
    return load(path, density, kept);
  }

  // The rest once the title shows (loadRest()), so as not to share the line
  // or the processor with it; in order, a few at a time; again whenever the
  // screen wants another set. The files of a set no longer wanted that have
  // not started are left.
  let restStarted = false;
  let running = 0;
  let settleAll;
  const all = new Promise((resolve) => {
    settleAll = resolve;
  });
  let idle = []; // resolve() of each wait for the set wanted now
  let alone = false; // a file of the title's on its way, sharing the line with none
  function more() {
    if (!restStarted || alone) return;
    while (running < BACKGROUND_FETCHES) {
      let job = null;
      for (const path of files) {
        job = jobFor(path);
        if (job !== null) break;
      }
      if (job === null) break;
      // The title's sharper picture is on the screen the moment it is in:
      // it has the line to itself.
      const titles = first.includes(job[0]);
      if (titles && running > 0) break;
      alone = titles;
      running += 1;
      load(...job).then(() => {
        running -= 1;
        alone = false;
        more();
      });
      if (alone) break;
    }
    if (running === 0) {
      settleAll();
      for (const resolve of idle) resolve();
      idle = [];
    }
  }

  return {
    files,
    pictures,
    tracks,
    wasm,
    progress,
    // The title's files are in (or have failed): the game may start.
    title: title.then(() => undefined),
    // Every file is in (or has failed), the music decoded.
    all: all.then(() => undefined),
    // Starts loading what the title does not need (once).
    loadRest: () => {
      if (restStarted) return;
      restStarted = true;
      title.then(more);
    },
    // The screen's scale: the set it wants (densityFor()) is fetched from
    // now on, in the order of the rest.
    setScale(drawnAt) {
      const wanted = densityFor(drawnAt);
      if (wanted !== density) {
        density = wanted;
        more();
      }
      scaleKnown();
    },
    // Resolves once the set wanted now is in (after the title's rest).
    setIn: () =>
      new Promise((resolve) => {
        idle.push(resolve);
        more();
      }),
    pictureAt: pictureAtDensity,
    // listener(path) whenever a file of picture `path` has come in.
    onPicture: (listener) => pictureListeners.push(listener),
    // listener(file) for each picture's file in that the screen draws (its
    // set's, its language's variant, or img/'s where the set has none that
    // can be had), those in already too.
    onKept(listener) {
      for (const file of keptFiles) listener(file);
      keptListeners.push(listener);
    },
    // listener(path) once each track has been decoded (or has failed).
    onTrack: (listener) => trackListeners.push(listener),
  };
}
