// The page around the game. It loads the site's files in the order the
// player needs them (pack.js; the first of them asked for already by the
// page's own first script, early.js), with the loading screen (loading.js), starts
// the compiled game (olvend.js + olvend.wasm) once the title's files are in,
// holds it while a picture it draws is still on its way (frame-record.js),
// mirrors what it shows into words for screen readers (reader.js), keeps the
// site for offline play (sw.js; not in another page's frame), and stands
// behind the web face's calls (src/platform/web/olvend_web.js calls the
// `page` object handed to it):
// the picture (screen.js), the music (sound.js), the on-screen pad
// (touch-pad.js), the layout and full screen (layout.js). It shows the start hint until the
// first key or tap, and the "ended" panel with its "play again" button, in
// the page's language (language.js, words.js) and its font, which its
// language menu switches (language-menu.js).
// index.html?debug adds window.olvend for tests (debug.js).
import { exposeDebugHooks } from './debug.js';
import { makeFrameRecord } from './frame-record.js';
import { makeLanguageMenu } from './language-menu.js';
import { askGame } from './answers.js';
import { fontPath, tagOf } from './language.js';
import { LANGUAGES } from './languages.js';
import { fullscreenAllowed, makeLayout, toggleFullscreen, touchFirst } from './layout.js';
import { makeLoading } from './loading.js';
import { makeLater } from './later.js';
import { loadPack } from './pack.js';
import { makeReader } from './reader.js';
import { report } from './report.js';
import { makeScreen } from './screen.js';
import { makeSound } from './sound.js';
import { makeTouchPad } from './touch-pad.js';
import { putWords } from './words.js';

const el = (id) => document.getElementById(id);
const stage = el('stage');
// In another page's frame, as a game portal shows the site: a guest there,
// with no app to install (browsers install only a page of its own) and no
// copy to keep for offline play (the page cannot open without the portal's,
// and some browsers refuse a third party's frame its worker).
const framed = window.self !== window.top;

const loading = makeLoading(el('loading'));
let waitingForFile = false;
// What index.html's own script (early.js) asked for ahead: the wasm.
const early = window.olvendEarly ?? { asked: new Map() };
const listing = JSON.parse(el('pack').textContent);
const pack = loadPack(
  listing,
  () => {
    const progress = pack.progress();
    loading.set(waitingForFile ? progress.all : progress.title);
  },
  early.asked,
);
const query = new URLSearchParams(location.search);
// Without its wasm the page cannot ask the game for its language: it says
// so in the one its address names, else in its own (the HTML's).
let language = LANGUAGES.find(({ code }) => code === query.get('lang')) ?? LANGUAGES[0];

// The page's side of the game's calls (through
// src/platform/web/olvend_web.js), filled in below once the game is made.
const page = {};

// The language menu, in the page's language (once: the page's, or on a
// failure before the game could say it, the one it has).
let menuMade = false;
function makeMenu() {
  if (!menuMade) makeLanguageMenu(el('language'), LANGUAGES, LANGUAGES.indexOf(language), language.words.language);
  menuMade = true;
}
function failed(message) {
  console.error(`olvend: ${message}`);
  loading.show(false);
  makeMenu();
  el('ended').hidden = false;
  el('ended').querySelector('p').textContent = language.words.failed;
  el('play-again').onclick = () => location.reload();
}

// The compiled game: olvend.js is an ES module whose default export makes
// it, handed the page it draws on (`page`) and asking here for its wasm,
// already on its way (pack.wasm). The page waits for it: the game says
// what the page loads and how it lays out.
const game = await import('./olvend.js').then(
  ({ default: createOlvend }) =>
    createOlvend({
      page,
      instantiateWasm(imports, receive) {
        pack.wasm
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((error) => failed(`olvend.wasm: ${error.message || error}`));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    }),
  () => {
    failed('olvend.js: cannot load');
    return new Promise(() => {});
  },
);
const answers = askGame(game);
const languageIndex = answers.language(
  query.get('lang') ?? '',
  (navigator.languages ?? [navigator.language]).filter(Boolean),
);
language = LANGUAGES[languageIndex];
game._olvend_language(languageIndex);
answers.listPack(listing.map(([file]) => file));
const { words } = language;
const font = { ...language.font, path: fontPath(language) };
pack.begin({ ...answers, order: answers.order(), font });
document.documentElement.lang = tagOf(language.code);
// The page's own words in the language's face too, once it is in (pack.js).
document.documentElement.style.setProperty('--language-font', `"${font.family}"`);
putWords(document, words);
// Before the game listens to the keys (olvend_start): the menu's listener
// comes first and keeps its keys from the game.
makeMenu();

const screen = makeScreen(el('screen'), pack, font, answers);
const record = makeFrameRecord(screen);
const reader = makeReader(el('reader'), { lang: tagOf(language.code), selected: words.selected });
record.onFrame(reader.frame);
const sound = makeSound(pack.tracks, pack.files);
pack.onTrack((path) => sound.trackReady(path));
let layout = () => {};
const touchPad = makeTouchPad(
  stage,
  el('touch-pad'),
  // On a phone the pad's room is kept from the start: nothing moves, and
  // laying out again then held up the title.
  () => {
    if (!touchFirst()) layout();
  },
  (finger, bits, touched) => {
    game._olvend_touch(finger, bits, touched ? 1 : 0);
  },
);
layout = makeLayout(stage, el('screen'), el('touch-pad'), screen, touchPad.shown, el('safe-area'), answers.fit);

let started = false;
let hasEnded = false;

// The game makes all its texts ready at its start. Made at once, on a slow
// phone that would hold up the title by seconds; they are made in the idle
// time after it instead, and a text drawn before its turn is made then.
const later = makeLater();
const prepareText = (...text) => later(() => screen.prepareText(...text));

function start() {
  hasEnded = false;
  el('ended').hidden = true;
  game._olvend_language(languageIndex);
  game._olvend_start();
}

function gesture() {
  if (sound.gesture()) el('start-hint').hidden = true;
}

Object.assign(page, {
  loadImage: screen.loadImage,
  drawImage: record.drawImage,
  clear: record.clear,
  drawText: record.drawText,
  prepareText,
  show: record.show,
  stale: screen.stale,
  playMusic: sound.playMusic,
  stopMusic: sound.stopMusic,
  hold: sound.hold,
  gesture,
  toggleMute: sound.toggleMute,
  toggleFullscreen,
  soundEnabled: sound.setEnabled,
  showTouchPad: touchPad.show,
  // Whether the frame just drawn showed a picture still on its way: the
  // game holds till it is in, with the loading screen over the picture.
  waiting() {
    const waiting = record.waiting();
    if (waiting !== waitingForFile) {
      waitingForFile = waiting;
      loading.set(pack.progress().all);
      loading.show(waiting);
    }
    return waiting;
  },
  ended() {
    hasEnded = true;
    el('ended').hidden = false;
    el('play-again').focus();
  },
});

// A tap or a click anywhere starts the sound too (keys: the web face).
window.addEventListener(
  'pointerdown',
  () => {
    if (started) gesture();
  },
  true,
);
el('play-again').addEventListener('click', (event) => {
  event.currentTarget.blur();
  start();
});
// A button that cannot work is not shown (F11 does nothing there either).
el('fullscreen').hidden = !fullscreenAllowed();
el('fullscreen').addEventListener('click', (event) => {
  toggleFullscreen();
  event.currentTarget.blur(); // Return stays the game's
});

const ready = pack.title.then(() => {
  loading.show(false);
  started = true;
  el('start-hint').hidden = false;
  // On a phone the pad is there from the start (its room was kept), so the
  // first tap on it both starts the sound and plays.
  if (touchFirst()) touchPad.show(true);
  start();
  // The rest of the files once the title has been drawn (the game's first
  // frame comes on this same animation frame, before this), and the app's
  // manifest, whose icons a browser fetches as soon as it is linked.
  requestAnimationFrame(() => {
    pack.loadRest();
    if (framed) return;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'olvend.webmanifest';
    document.head.append(manifest);
  });
});

// The site kept for offline play, once the page has all it needs: its
// fetching never shares the line with the page's own. Of the fonts and the
// pictures the worker keeps those this screen draws, in this language: it
// is told each, as they come (the screen's scale may change).
pack.all.then(() => {
  if (framed || !('serviceWorker' in navigator)) return;
  navigator.serviceWorker
    .register('sw.js')
    .then(() => navigator.serviceWorker.ready)
    .then((registration) => {
      const keep = (file) => registration.active?.postMessage({ keep: file });
      keep(font.path);
      pack.onKept(keep);
    })
    .catch((error) => report('sw.js', `not kept for offline play: ${error.message}`));
});

if (new URLSearchParams(location.search).has('debug')) {
  exposeDebugHooks({
    game: () => game,
    // Every file, the music too, so that a test's first key finds all in.
    ready: Promise.all([ready, pack.all]).then(() => undefined),
    sound,
    screen,
    ended: () => hasEnded,
  });
}
