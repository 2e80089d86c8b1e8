// The page around the game: loads the pack with a progress bar, keeps the
// decoded pictures, the font and the sound for the web face
// (src/platform/web: the game calls in here through olvend_web.js), lays the
// picture out, and gives the start hint, full screen, the on-screen pad and
// the "ended" panel. index.html?debug adds window.olvend for tests.
'use strict';

(function () {
  const WIDTH = 800;
  const HEIGHT = 600;
  const LINE_ADVANCE = 29;     // pixels between the tops of two lines of a text
  const TEXT_ASCENT = 25;      // from the top of a cell down to the baseline, as SDL_ttf places it
  // The game's face is semi-bold, made as on the desktop: each glyph laid
  // over itself once more, this far to the right (1 pixel per 28 of the
  // character's height), the copy cut at the right edge of its cell.
  const BOLD_SHIFT = 1 / 28;
  const FONT_FAMILY = '"Olvend Gothic", "IPAGothic", "IPAexGothic", "Noto Sans Mono CJK JP", monospace';
  const FADE_SECONDS = 0.02;   // a track fades out this long before the next one starts
  // The game's pad bits (src/platform/keys.h).
  const PAD_BITS = { down: 0x01, left: 0x02, right: 0x04, up: 0x08, a: 0x20, b: 0x40, menu: 0x40 };

  const debug = new URLSearchParams(location.search).has('debug');
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const el = (id) => document.getElementById(id);

  // One line on the console for a file that could not be used, once a file.
  const reported = new Set();
  function report(path, reason) {
    if (reported.has(path)) return;
    reported.add(path);
    console.warn(`olvend: ${path}: ${reason}`);
  }

  // ---- Loading --------------------------------------------------------------

  const pack = JSON.parse(el('pack').textContent);  // [[path, bytes], ...]
  const loaded = new Map();  // path -> bytes received so far
  function showProgress() {
    let expected = 0;
    let received = 0;
    for (const [path, size] of pack) {
      expected += size;
      received += Math.min(loaded.get(path) || 0, size);
    }
    const percent = expected > 0 ? Math.floor((100 * received) / expected) : 100;
    el('loading').firstElementChild.style.width = `${percent}%`;
    el('loading').setAttribute('aria-valuenow', String(percent));
  }

  // The file's bytes, or an Error whose message says why not ("HTTP 404").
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
      loaded.set(path, whole.length);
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
      loaded.set(path, length);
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

  // Whether a picture file carries its own transparency: a PNG with an
  // alpha channel or a transparent colour (tRNS). Others (JPEG) get black
  // as their see-through colour, as on the desktop.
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

  // A decoded picture: {source, width, height, seeThrough}. Without
  // alpha, black pixels (exactly 0,0,0) become see-through.
  async function decodePicture(bytes) {
    // The file's own colours, untouched by colour management (as SDL_image
    // gives them); a browser without the option decodes as it does.
    const blob = new Blob([bytes]);
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none' })
      .catch(() => createImageBitmap(blob));
    if (hasAlpha(bytes)) {
      return { source: bitmap, width: bitmap.width, height: bitmap.height, seeThrough: true };
    }
    const scratch = document.createElement('canvas');
    scratch.width = bitmap.width;
    scratch.height = bitmap.height;
    const g = scratch.getContext('2d', { willReadFrequently: true });
    g.drawImage(bitmap, 0, 0);
    const pixels = g.getImageData(0, 0, bitmap.width, bitmap.height);
    const data = pixels.data;
    let keyed = false;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0) {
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

  const pictures = new Map();  // path -> picture, or an Error
  const tracks = new Map();    // path -> AudioBuffer, or an Error

  // The sound is decoded before any gesture, without an AudioContext (the
  // browser would complain about one made before a gesture).
  let decoder = null;
  function decodeTrack(bytes) {
    if (decoder === null) decoder = new OfflineAudioContext(2, 1, 44100);
    return decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
  }

  async function loadFont(path) {
    const bytes = await fetchBytes(path);
    const face = new FontFace('Olvend Gothic', bytes);
    await face.load();
    document.fonts.add(face);
  }

  async function loadFile(path) {
    try {
      if (path.startsWith('img/')) {
        const bytes = await fetchBytes(path);
        try {
          pictures.set(path, await decodePicture(bytes));
        } catch (error) {
          throw new Error('cannot decode the picture');
        }
      } else if (path.startsWith('mp3/')) {
        const bytes = await fetchBytes(path);
        // Decoded once the pictures are: the first frame waits for those only.
        await picturesDecoded;
        try {
          tracks.set(path, await decodeTrack(bytes));
        } catch (error) {
          throw new Error('cannot decode the music');
        }
        // Asked for while it was still on its way: it starts now.
        if (wanted !== null && wanted.path === path) startTrack();
      } else if (path.startsWith('fonts/')) {
        await loadFont(path);
      }
    } catch (error) {
      if (path.startsWith('img/')) pictures.set(path, error);
      else if (path.startsWith('mp3/')) tracks.set(path, error);
      else report(path, `${error.message}; texts are drawn in a system font`);
    }
    loaded.set(path, Infinity);
    showProgress();
  }

  // The game itself: olvend.js (loaded by index.html) asks for its wasm here.
  const wasmBytes = fetchBytes('olvend.wasm');
  let runtimeReady;
  const runtime = new Promise((resolve) => { runtimeReady = resolve; });
  window.Module = {
    instantiateWasm(imports, receive) {
      wasmBytes
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => failed(`olvend.wasm: ${error.message || error}`));
      return {};
    },
    onRuntimeInitialized() { runtimeReady(); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  function failed(message) {
    console.error(`olvend: ${message}`);
    el('loading').hidden = true;
    el('ended').hidden = false;
    el('ended').querySelector('p').textContent = 'ゲームを読み込めませんでした / The game could not be loaded';
    el('play-again').onclick = () => location.reload();
  }

  // The game starts once its pictures and font are in; the music, the
  // largest files, may follow (a track asked for before it is decoded
  // starts when it is).
  const files = pack.map(([path]) => path).filter((path) => path !== 'olvend.wasm');
  const packLoaded = Promise.all(files.filter((path) => !path.startsWith('mp3/')).map(loadFile));
  const picturesDecoded = packLoaded.catch(() => undefined);
  const musicLoaded = Promise.all(files.filter((path) => path.startsWith('mp3/')).map(loadFile));

  // ---- Drawing ------------------------------------------------------------

  const images = [];  // id -> picture
  const imageIds = new Map();
  let scale = 1;           // device pixels per game pixel
  let fixedSize = false;   // a debug replay draws at 800x600 exactly
  let wantedSize = null;   // [width, height] of the backing store, applied between frames

  function loadImage(path) {
    if (imageIds.has(path)) return imageIds.get(path);
    const picture = pictures.get(path);
    if (picture === undefined || picture instanceof Error) {
      report(path, picture ? picture.message : 'not in the pack');
      return -1;
    }
    images.push(picture);
    imageIds.set(path, images.length - 1);
    return images.length - 1;
  }

  function applySize() {
    const [width, height] = fixedSize ? [WIDTH, HEIGHT] : wantedSize || [WIDTH, HEIGHT];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    scale = width / WIDTH;
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    // Whole-number scales keep the pictures' pixels square and crisp;
    // between them, smoothing looks better than uneven pixels.
    ctx.imageSmoothingEnabled = Math.abs(scale - Math.round(scale)) > 1e-6;
    ctx.imageSmoothingQuality = 'high';
  }

  function clear() {
    applySize();
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, WIDTH, HEIGHT);
  }

  function drawImage(id, x, y, transparent, mirrored) {
    const picture = images[id];
    if (!picture) return;
    if (!transparent && picture.seeThrough) {
      // Drawn opaque, a see-through pixel shows its own colour: black for a
      // keyed picture, the colour under the alpha for a PNG (seen over black).
      ctx.fillStyle = '#000';
      ctx.fillRect(x, y, picture.width, picture.height);
    }
    if (mirrored) {
      ctx.save();
      ctx.translate(x + picture.width, y);
      ctx.scale(-1, 1);
      ctx.drawImage(picture.source, 0, 0);
      ctx.restore();
    } else {
      ctx.drawImage(picture.source, x, y);
    }
  }

  // Half-width characters: ASCII and the half-width katakana.
  function cellWidth(codePoint, cell) {
    const half = codePoint < 0x80 || (codePoint >= 0xff61 && codePoint <= 0xff9f);
    return half ? cell / 2 : cell;
  }

  // Texts are drawn once into a canvas of their own, at the picture's
  // current scale, and copied from there in the frames that follow:
  // drawing glyph by glyph in every frame would cost most of a frame's time.
  // Entries are dropped oldest first past a budget of pixels.
  const TEXT_CACHE_PIXELS = 16 * 1024 * 1024;
  const textCache = new Map();  // key -> {canvas, margin}
  let textCachePixels = 0;
  let textShown = true;         // a debug replay may leave the texts out

  // The lines of `text` drawn into a new canvas at `scale`, with the top left
  // of the first cell `margin` device pixels in from its top left corner
  // (room for ink reaching out of its cells).
  function renderText(text, color, cell) {
    const lines = text.split('\n');
    let widest = 0;
    for (const line of lines) {
      let width = 0;
      for (const character of line) width += cellWidth(character.codePointAt(0), cell);
      widest = Math.max(widest, width);
    }
    const margin = Math.ceil(cell * scale);
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.ceil(widest * scale) + 2 * margin);
    canvas.height = Math.ceil(((lines.length - 1) * LINE_ADVANCE + cell) * scale) + 2 * margin;
    const g = canvas.getContext('2d');
    g.setTransform(scale, 0, 0, scale, margin, margin);
    g.font = `${cell}px ${FONT_FAMILY}`;
    g.textBaseline = 'alphabetic';
    g.textAlign = 'left';
    g.fillStyle = `#${color.toString(16).padStart(6, '0')}`;
    const ascent = Math.round((TEXT_ASCENT * cell) / 28);
    const shift = cell * BOLD_SHIFT;
    lines.forEach((line, index) => {
      const top = index * LINE_ADVANCE;
      let left = 0;
      for (const character of line) {
        const width = cellWidth(character.codePointAt(0), cell);
        if (character !== ' ' && character !== '\u3000') {
          g.fillText(character, left, top + ascent);
          g.save();
          g.beginPath();
          g.rect(left, top - cell, width, 3 * cell);
          g.clip();
          g.fillText(character, left + shift, top + ascent);
          g.restore();
        }
        left += width;
      }
    });
    return { canvas, margin };
  }

  function drawText(x, y, text, color, cell) {
    if (!textShown) return;
    const key = `${scale} ${cell} ${color} ${text}`;
    let entry = textCache.get(key);
    if (entry === undefined) {
      entry = renderText(text, color, cell);
      textCache.set(key, entry);
      textCachePixels += entry.canvas.width * entry.canvas.height;
      for (const [oldKey, old] of textCache) {
        if (textCachePixels <= TEXT_CACHE_PIXELS || old === entry) break;
        textCache.delete(oldKey);
        textCachePixels -= old.canvas.width * old.canvas.height;
      }
    } else {
      // Most recently used last, so the oldest unused go first.
      textCache.delete(key);
      textCache.set(key, entry);
    }
    // Copied pixel for pixel onto the nearest device pixel.
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(entry.canvas, Math.round(x * scale) - entry.margin, Math.round(y * scale) - entry.margin);
    ctx.restore();
  }

  // ---- Layout -------------------------------------------------------------

  const stage = el('stage');
  const touchPad = el('touch-pad');
  let padShown = false;

  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const viewWidth = stage.clientWidth;
    const viewHeight = stage.clientHeight;
    let areaHeight = viewHeight;
    let padHeight = 0;
    const button = Math.round(Math.max(44, Math.min(72, Math.min(viewWidth, viewHeight) / 7)));
    touchPad.style.setProperty('--pad-button', `${button}px`);
    if (padShown) {
      // Below the picture when the page is tall enough to leave room for
      // the pad (portrait), else over the picture's lower corners.
      const padNeeds = button * 3.8;
      const pictureHeight = (viewWidth * HEIGHT) / WIDTH;
      const below = viewHeight - pictureHeight >= padNeeds;
      touchPad.classList.toggle('over', !below);
      if (below) {
        // The picture in the middle of what the pad leaves; the pad in the
        // middle of its own band, within reach of the thumbs.
        padHeight = Math.max(padNeeds, (viewHeight - pictureHeight) / 2);
        areaHeight = viewHeight - padHeight;
      }
      const lift = below ? Math.max(button * 0.4, (padHeight - button * 3) / 2) : button * 0.4;
      touchPad.style.setProperty('--pad-lift', `${lift}px`);
    }
    // The largest 4:3 picture that fits, in whole device pixels.
    const deviceWidth = Math.floor(viewWidth * dpr);
    const deviceHeight = Math.floor(areaHeight * dpr);
    const fit = Math.min(deviceWidth / WIDTH, deviceHeight / HEIGHT);
    const width = Math.max(1, Math.round(WIDTH * fit));
    const height = Math.max(1, Math.round(HEIGHT * fit));
    wantedSize = [width, height];
    canvas.style.width = `${width / dpr}px`;
    canvas.style.height = `${height / dpr}px`;
    canvas.style.left = `${(viewWidth - width / dpr) / 2}px`;
    canvas.style.top = `${(areaHeight - height / dpr) / 2}px`;
  }
  window.addEventListener('resize', layout);
  // A change of device pixel ratio (a zoom, another screen) is not always a resize.
  function watchPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      layout();
      watchPixelRatio();
    }, { once: true });
  }
  watchPixelRatio();
  layout();

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    }
  }
  el('fullscreen').addEventListener('click', (event) => {
    toggleFullscreen();
    event.currentTarget.blur();  // Return must stay the game's
  });
  document.addEventListener('fullscreenchange', layout);

  // ---- Sound --------------------------------------------------------------

  let audio = null;        // the AudioContext, made at the first gesture
  let master = null;       // its gain: 0 while muted
  let muted = false;
  let soundOn = true;      // off while a debug replay runs
  let wanted = null;       // {path, loop}: the track the game asked for
  let playing = null;      // {path, loop, source, gain, buffer}

  function startTrack() {
    if (audio === null || wanted === null) return;
    const buffer = tracks.get(wanted.path);
    if (!(buffer instanceof AudioBuffer)) {
      fadeOut();
      if (buffer instanceof Error) report(wanted.path, buffer.message);
      else if (!files.includes(wanted.path)) report(wanted.path, 'not in the pack');
      return;
    }
    const gain = audio.createGain();
    gain.connect(master);
    const source = audio.createBufferSource();
    source.buffer = buffer;
    // The decoded buffer loops sample for sample: no gap at the seam.
    source.loop = wanted.loop;
    source.connect(gain);
    // After the fade of the track before it, if one is fading out.
    fadeOut();
    source.start(Math.max(audio.currentTime, fadeEnd));
    playing = { path: wanted.path, loop: wanted.loop, source, gain, buffer };
    source.onended = () => {
      if (playing && playing.source === source) playing = null;
    };
  }

  let fadeEnd = 0;          // when the last track faded out is silent (context time)
  function fadeOut() {
    if (playing === null) return;
    const { source, gain } = playing;
    const now = audio.currentTime;
    gain.gain.setValueAtTime(1, now);
    gain.gain.linearRampToValueAtTime(0, now + FADE_SECONDS);
    source.stop(now + FADE_SECONDS);
    fadeEnd = now + FADE_SECONDS;
    playing = null;
  }

  function playMusic(path, loop) {
    if (!soundOn) return;
    wanted = { path, loop };
    startTrack();
  }

  function stopMusic() {
    if (!soundOn) return;
    wanted = null;
    if (audio !== null) fadeOut();
  }

  // The first key press or tap: the browser lets sound start now.
  function gesture() {
    if (audio !== null) return false;
    el('start-hint').hidden = true;
    try {
      audio = new AudioContext();
    } catch (error) {
      report('AudioContext', 'no sound in this browser');
      return true;
    }
    master = audio.createGain();
    master.gain.value = muted ? 0 : 1;
    master.connect(audio.destination);
    if (held) audio.suspend();
    startTrack();
    return true;
  }

  let held = false;
  function hold(on) {
    held = on;
    if (audio === null) return;
    if (on) audio.suspend();
    else audio.resume();
  }

  function toggleMute() {
    muted = !muted;
    if (master !== null) master.gain.value = muted ? 0 : 1;
  }

  function soundEnabled(on) {
    if (!on && audio !== null) fadeOut();
    soundOn = on;
  }

  // ---- The on-screen pad ------------------------------------------------------

  const touches = new Map();  // pointerId -> button held by that finger
  let tapped = 0;             // pressed since the last frame: a tap shorter than a frame counts

  function padButtonAt(x, y) {
    const target = document.elementFromPoint(x, y);
    return target && target.closest ? target.closest('#touch-pad [data-pad]') : null;
  }

  function refreshPadLooks() {
    const down = new Set(touches.values());
    for (const button of touchPad.querySelectorAll('[data-pad]')) button.classList.toggle('down', down.has(button));
  }

  function touchBits() {
    let bits = tapped;
    for (const button of touches.values()) bits |= PAD_BITS[button.dataset.pad] || 0;
    tapped = 0;
    return bits;
  }

  function padsPlugged() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    return Array.from(pads || []).some((pad) => pad && pad.connected);
  }

  function showPad(show) {
    if (show === padShown) return;
    padShown = show;
    touchPad.hidden = !show;
    if (!show) touches.clear();
    layout();
  }

  stage.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch' && !padsPlugged()) showPad(true);
    const button = padButtonAt(event.clientX, event.clientY);
    if (button) {
      event.preventDefault();
      touches.set(event.pointerId, button);
      tapped |= PAD_BITS[button.dataset.pad] || 0;
      refreshPadLooks();
    }
  }, { passive: false });
  // A finger sliding from one direction to the next presses the next.
  stage.addEventListener('pointermove', (event) => {
    if (!touches.has(event.pointerId)) return;
    const button = padButtonAt(event.clientX, event.clientY);
    if (button) {
      if (button !== touches.get(event.pointerId)) tapped |= PAD_BITS[button.dataset.pad] || 0;
      touches.set(event.pointerId, button);
    } else {
      touches.delete(event.pointerId);
    }
    refreshPadLooks();
  });
  for (const type of ['pointerup', 'pointercancel']) {
    stage.addEventListener(type, (event) => {
      touches.delete(event.pointerId);
      refreshPadLooks();
    });
  }
  touchPad.addEventListener('contextmenu', (event) => event.preventDefault());
  window.addEventListener('gamepadconnected', () => showPad(false));
  window.addEventListener('blur', () => {
    touches.clear();
    refreshPadLooks();
  });

  // A tap or click anywhere also starts the sound.
  window.addEventListener('pointerdown', () => {
    if (started) gesture();
  }, true);

  // ---- Start, end, play again ---------------------------------------------

  let started = false;
  let hasEnded = false;

  function start() {
    hasEnded = false;
    el('ended').hidden = true;
    Module._olvend_start();
  }

  function ended() {
    hasEnded = true;
    el('ended').hidden = false;
    el('play-again').focus();
  }

  el('play-again').addEventListener('click', (event) => {
    event.currentTarget.blur();
    start();
  });

  window.olvendPage = {
    loadImage, drawImage, clear, drawText,
    playMusic, stopMusic, hold, gesture, toggleMute, toggleFullscreen, soundEnabled,
    touchBits, ended,
  };

  const ready = Promise.all([packLoaded, runtime]).then(() => {
    el('loading').hidden = true;
    started = true;
    if (audio === null) el('start-hint').hidden = false;
    start();
  });

  // ---- Debug hooks (index.html?debug) -------------------------------------

  if (debug) {
    const string = (pointer) => Module.UTF8ToString(pointer);
    window.olvend = {
      // Waits for the music too, so that a test's first key finds it decoded.
      ready: Promise.all([ready, musicLoaded]).then(() => undefined),
      frames: () => Module._olvend_frames(),
      state: () => JSON.parse(string(Module._olvend_state())),
      ended: () => hasEnded,
      audio: () => ({
        context: audio ? audio.state : 'none',
        track: playing ? playing.path : null,
        playing: playing !== null && audio.state === 'running',
        muted,
        loop: playing ? playing.source.loop : false,
        bufferDuration: playing ? playing.buffer.duration : 0,
      }),
      // The trace of a script played from a fresh start, as olvend-replay
      // --trace prints it; the canvas shows the last frame drawn (frame
      // stopAt, if given), at 800x600. The live game stops for good.
      // With text: false the frames are drawn without their texts.
      replay: (script, options = {}) => ready.then(() => {
        fixedSize = true;
        textShown = options.text !== false;
        const size = Module.lengthBytesUTF8(script) + 1;
        const pointer = Module._malloc(size);
        Module.stringToUTF8(script, pointer, size);
        const trace = string(Module._olvend_replay(pointer, options.stopAt || 0));
        Module._free(pointer);
        if (trace.startsWith('error: ')) throw new Error(trace.slice(7));
        return trace;
      }),
    };
  }
}());
