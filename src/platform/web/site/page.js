// The page around the game. It loads the site's files with a progress bar
// (pack.js), starts the compiled game (olvend.js + olvend.wasm) once the
// pictures are in, and stands behind the web face's calls
// (src/platform/web/olvend_web.js calls the `page` object handed to it):
// the picture (screen.js), the music (sound.js), the on-screen pad
// (touch-pad.js), the layout and full screen (layout.js). It shows the start hint until the
// first key or tap, and the "ended" panel with its "play again" button, in
// the page's language (language.js), which its language button switches.
// index.html?debug adds window.olvend for tests (debug.js).
import { exposeDebugHooks } from './debug.js';
import { chooseLanguage, otherLanguageAddress, wordsOf } from './language.js';
import { makeLayout, toggleFullscreen } from './layout.js';
import { loadPack } from './pack.js';
import { makeScreen } from './screen.js';
import { makeSound } from './sound.js';
import { makeTouchPad } from './touch-pad.js';

const el = (id) => document.getElementById(id);
const stage = el('stage');

const language = chooseLanguage(location.search, navigator.languages ?? [navigator.language]);
const words = wordsOf(language);
document.documentElement.lang = language;
el('start-hint').textContent = words.start;
el('ended').querySelector('p').textContent = words.ended;
el('play-again').textContent = words.again;
el('fullscreen').title = words.fullscreen;
el('fullscreen').setAttribute('aria-label', words.fullscreen);
const switchLanguage = el('language');
switchLanguage.textContent = words.switchTo;
switchLanguage.lang = language === 'ja' ? 'en' : 'ja';
switchLanguage.title = words.switchLabel;
switchLanguage.setAttribute('aria-label', words.switchLabel);
switchLanguage.addEventListener('click', () => location.assign(otherLanguageAddress(location.href, language)));

const pack = loadPack(JSON.parse(el('pack').textContent), el('loading'));
const screen = makeScreen(el('screen'), pack.pictures, language);
const sound = makeSound(pack.tracks, pack.files);
pack.onTrack((path) => sound.trackReady(path));
let layout = () => {};
let game = null;  // the compiled game, once made (below)
const touchPad = makeTouchPad(stage, el('touch-pad'), () => layout(), (finger, bits, touched) => {
  if (game) game._olvend_touch(finger, bits, touched ? 1 : 0);
});
layout = makeLayout(stage, el('screen'), el('touch-pad'), screen, touchPad.shown);

function failed(message) {
  console.error(`olvend: ${message}`);
  el('loading').hidden = true;
  el('ended').hidden = false;
  el('ended').querySelector('p').textContent = words.failed;
  el('play-again').onclick = () => location.reload();
}

let started = false;
let hasEnded = false;

function start() {
  hasEnded = false;
  el('ended').hidden = true;
  game._olvend_language(language === 'en' ? 1 : 0);
  game._olvend_start();
}

function gesture() {
  if (!sound.gesture()) return false;
  el('start-hint').hidden = true;
  return true;
}

// What the game calls (through src/platform/web/olvend_web.js).
const page = {
  loadImage: screen.loadImage,
  drawImage: screen.drawImage,
  clear: screen.clear,
  drawText: screen.drawText,
  prepareText: screen.prepareText,
  playMusic: sound.playMusic,
  stopMusic: sound.stopMusic,
  hold: sound.hold,
  gesture,
  toggleMute: sound.toggleMute,
  toggleFullscreen,
  soundEnabled: sound.setEnabled,
  showTouchPad: touchPad.show,
  ended() {
    hasEnded = true;
    el('ended').hidden = false;
    el('play-again').focus();
  },
};

// The compiled game: olvend.js is an ES module whose default export makes
// it, handed the page it draws on (`page`, above) and asking here for its
// wasm, already on its way with the rest of the pack.
const runtime = import('./olvend.js')
  .then(({ default: createOlvend }) => createOlvend({
    page,
    instantiateWasm(imports, receive) {
      pack.wasm
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((error) => failed(`olvend.wasm: ${error.message || error}`));
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  }), () => {
    failed('olvend.js: cannot load');
    return new Promise(() => {});
  })
  .then((made) => { game = made; });

// A tap or a click anywhere starts the sound too (keys: the web face).
window.addEventListener('pointerdown', () => {
  if (started) gesture();
}, true);
el('play-again').addEventListener('click', (event) => {
  event.currentTarget.blur();
  start();
});
el('fullscreen').addEventListener('click', (event) => {
  toggleFullscreen();
  event.currentTarget.blur();  // Return stays the game's
});

const ready = Promise.all([pack.ready, runtime]).then(() => {
  el('loading').hidden = true;
  started = true;
  el('start-hint').hidden = false;
  start();
});

if (new URLSearchParams(location.search).has('debug')) {
  exposeDebugHooks({
    game: () => game,
    // The music too, so that a test's first key finds it decoded.
    ready: Promise.all([ready, pack.music]).then(() => undefined),
    sound,
    screen,
    ended: () => hasEnded,
  });
}
