// Loading the site's files in the order the player needs them: first the
// game's wasm, which says what else to fetch (begin()); then what the title
// shows (the page's language's font, the title's picture), then in the
// background the rest, a few at a time: the room's pictures, the music, the
// endings. The other languages' fonts are never fetched. Pictures are
// decoded, the music too. A file that cannot be had is kept as the Error
// saying why ("HTTP 404"), for the game to report when it asks for it.
//
// The pictures come at more densities: of those only the set the screen's
// scale wants is fetched (setScale()), each picture in place of its img/
// one; but the title's, which on a first visit is first shown from img/ (it
// is there soonest), or where the screen wants a denser set from its
// stand-in (a lossy WebP of img/'s picture, a quarter of its bytes, which
// the site's listing names), and the set's own takes its place once in.
// The stand-in holds the phone's first-visit title within its 1.5 s
// (bench-mobile.mjs): shown from img/ instead, it was over.
import { report } from './report.js';

const WASM = 'olvend.wasm';
// The density a stand-in is held at: any set's own is nearer than it
// (pictureAt()).
const STAND_IN_AT = 0;

// A decoded picture: {source, width, height, alpha, density}: width and
// height in the game's pixels (the source has `density` times as many each
// way); alpha: whether the file has its own transparency. Without it, black
// is the see-through colour where the game draws the picture see-through
// (screen.js). standIn: the file is a title's stand-in (of a JPEG: no alpha
// either). check: the game's word on the file's header (answers.js), which
// refuses a file claiming more pixels than a picture of the game can have
// before it is decoded.
class Refused extends Error {}
async function decodePicture(bytes, density, standIn, check) {
  const header = check(bytes);
  if (header instanceof Error) throw new Refused(header.message);
  const blob = new Blob([bytes]);
  // The file's own colours, untouched by colour management, as SDL_image
  // gives them (a browser without the option decodes as it does).
  const options = { colorSpaceConversion: 'none' };
  const bitmap = await createImageBitmap(blob, options).catch(() => createImageBitmap(blob));
  const alpha = !standIn && header.alpha;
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

// listing: [[file, bytes, standsFor], ...], the site's files (written into
// index.html by make-site.sh); standsFor: the picture a stand-in is of.
// onProgress() is called as bytes come in (see progress()). ahead: file ->
// the Promise of its Response (or of null: no network), for files asked for
// ahead of the page's script (early.js); each is taken once, in place of a
// fetch.
//
// The wasm is fetched at once; the rest once the game has said what
// (begin()): `order`, [[path, stage], ...], the files the game loads in the
// order it needs them, stage 0 the title's; `fileOf(path, density)`, the
// file of picture `path` in the set of `density` for the page's language,
// or null where the site has none; `densityFor(scale)`, the set a scale
// draws from; `font`, {path, family}, the page's language's.
export function loadPack(listing, onProgress = () => {}, ahead = new Map()) {
  const sizeOf = new Map(listing.map(([file, size]) => [file, size]));
  const standInOf = new Map(listing.filter(([, , of]) => of).map(([file, , of]) => [of, file]));
  let order = [];
  let firstFiles = [];
  let fileAt = () => null;
  let densityFor = () => 1;
  let checkPicture = null;
  const fileOf = (path, at) => (at === STAND_IN_AT ? (standInOf.get(path) ?? null) : fileAt(path, at));
  let density = 1; // the set the screen wants
  // The title's pictures: the density each is first fetched at (its
  // stand-in's where it is first shown from that).
  const firstAt = new Map();
  const received = new Map(); // path (a denser file's own) -> bytes so far (Infinity once settled)
  let manifest = [[WASM, sizeOf.get(WASM) ?? 0, 0]]; // [path, bytes at img/, stage] in load order
  let font = null;

  // Percent of the bytes in, of the title's files and of all (each picture
  // in the set wanted now).
  function progress() {
    const sums = { title: [0, 0], all: [0, 0] };
    for (const [path, size, stage] of manifest) {
      const at = stage === 0 ? (firstAt.get(path) ?? 1) : density;
      const dense = path.startsWith('img/') && at !== 1 ? fileOf(path, at) : null;
      const key = dense ?? path;
      const expected = dense ? sizeOf.get(dense) : size;
      const got = Math.min(received.get(key) || 0, expected);
      for (const sum of stage === 0 ? ['title', 'all'] : ['all']) {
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
    if (!sizeOf.has(file)) throw new Error('not on the site');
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
  // says why not. response: the file's, if asked for already.
  async function fetchBytes(key, file = fileOf(key, 1) ?? key, response = null) {
    response ??= await fetchFile(file);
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

  // Every picture is known from begin() on: until one of its files is in,
  // as the Promise of what it will be.
  const settlePicture = new Map();

  // Picture `path` at `density`; a denser file that cannot be had is
  // replaced by img/'s.
  async function loadPicture(path, at) {
    const held = versions.get(path);
    held.set(at, null);
    const file = fileOf(path, at);
    let picture;
    try {
      const bytes = at === 1 ? await fetchBytes(path) : await fetchBytes(file);
      picture = await decodePicture(bytes, Math.max(at, 1), at === STAND_IN_AT, checkPicture).catch((error) => {
        throw error instanceof Refused ? error : new Error('cannot decode the picture');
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

  const asked = new Set(); // the files other than pictures asked for
  // Starts loading one file (a picture at density `at`); resolves once it
  // is settled, whatever came.
  function load(path, at = 1) {
    let loaded;
    asked.add(path);
    if (path.startsWith('fonts/')) {
      loaded = loadFont(path);
    } else if (path.startsWith('img/')) {
      loaded = loadPicture(path, at);
    } else if (path.startsWith('mp3/')) {
      loaded = loadTrack(path);
    } else {
      loaded = fetchBytes(path).catch(() => {});
    }
    return loaded.then(() => note(at === 1 ? (fileOf(path, 1) ?? path) : fileOf(path, at), Infinity));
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

  const wasm = fetchModule(WASM);
  wasm.catch(() => {}).then(() => note(WASM, Infinity));
  let files = [];
  // The title's pictures are asked for once the screen's scale is known
  // (setScale(): the page's layout calls it at once; else on the next task).
  let scaleKnown;
  const known = new Promise((resolve) => {
    scaleKnown = resolve;
  });
  let settleTitle;
  const title = new Promise((resolve) => {
    settleTitle = resolve;
  });
  function begin(game) {
    fileAt = game.fileOf;
    densityFor = game.densityFor;
    checkPicture = game.checkPicture;
    font = game.font;
    order = game.order;
    files = order.map(([path]) => path);
    firstFiles = [font.path, ...order.filter(([, stage]) => stage === 0).map(([path]) => path)];
    manifest = [
      manifest[0],
      [font.path, sizeOf.get(font.path) ?? 0, 0],
      ...order.map(([path, stage]) => [path, sizeOf.get(fileOf(path, 1)) ?? 0, stage]),
    ];
    for (const path of files) {
      if (!path.startsWith('img/')) continue;
      pictures.set(path, new Promise((resolve) => settlePicture.set(path, resolve)));
      versions.set(path, new Map());
    }
    setTimeout(scaleKnown, 0);
    settleTitle(
      Promise.all(
        firstFiles.map((path) => (path.startsWith('img/') ? known.then(() => loadTitlePicture(path)) : load(path))),
      ),
    );
  }

  // A title's picture: on a visit the site's kept copy serves (its service
  // worker's), from the set the screen wants, which that holds: the title
  // waits for it rather than show a smaller one first. Else from its
  // stand-in where the screen wants a denser set than img/, or from img/.
  function loadTitlePicture(path) {
    const kept = Boolean(navigator.serviceWorker?.controller);
    const standIn = density > 1 && fileOf(path, STAND_IN_AT) !== null;
    const at = kept && fileOf(path, density) !== null ? density : standIn ? STAND_IN_AT : 1;
    firstAt.set(path, at);
    return load(path, at);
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
      const titles = firstFiles.includes(job[0]);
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
    get files() {
      return files;
    },
    pictures,
    tracks,
    wasm,
    begin,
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
    // The picture of `path` to draw at the screen's scale now.
    pictureAt: (path) => pictureAtDensity(path, density),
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
