// Asks for what the title needs the moment the page is read: the game's
// wasm, the language's font and, on a first visit, the title's picture;
// and keeps the keys that scroll a page from the browser.
// page.js comes a round trip and its own download later; pack.js takes
// these answers (window.olvendEarly) rather than ask again. Asked for here,
// not preloaded by links in index.html: a link cannot say which language's
// font, and WebKit fetched a file preloaded for a script's fetch() twice.
//
// Run from index.html's head, in the page itself (make-site.sh puts it
// there and names its digest in the page's policy), so that it waits for
// no file; the site's files it needs to know of are written in as TITLE
// (what the title needs but the fonts, each with "stand-in", "plain" or
// "": see below) and FONTS (the fonts on the site).
/* global TITLE, FONTS */
import { chooseLanguage, fontPath } from './language.js';
import { CHOICES } from './languages.js';
import { HEIGHT, WIDTH, densityFor } from './picture.js';
import { SCROLLING_KEYS } from './shared_constants.js';

const asked = new Map(); // file -> the Promise of its Response, or of null (no network)
const ask = (file) =>
  asked.set(
    file,
    fetch(encodeURI(file)).catch(() => null),
  );

// Where the page will draw at a scale that wants a denser set of pictures,
// the title is first shown from its stand-in (first/), the file TITLE
// names "stand-in", and from img/'s ("plain") elsewhere: one picture before
// the title, whatever the window. The scale is the window's as it is now,
// the largest the picture can be in it (layout.js takes the pad's room
// from it on a phone, which can only make it smaller). On a
// later visit the title's sharper picture is read from the site's kept copy
// instead (pack.js), and none is asked for here.
const kept = Boolean(navigator.serviceWorker?.controller);
const ratio = window.devicePixelRatio || 1;
const dense = densityFor(Math.min((innerWidth * ratio) / WIDTH, (innerHeight * ratio) / HEIGHT)) > 1;
let standIn = false;
for (const [file, kind] of TITLE) {
  if (kind === (dense ? 'plain' : 'stand-in')) continue;
  standIn ||= kind === 'stand-in';
  if (file.endsWith('.wasm') || !kept) ask(file);
}
const language = CHOICES[chooseLanguage(location.search, navigator.languages ?? [navigator.language], CHOICES)];
// A font the site lacks is page.js's to report.
if (FONTS.includes(fontPath(language))) ask(fontPath(language));
window.olvendEarly = { asked, standIn };

// The page itself never scrolls (page.css): a key's scrolling could only
// move a page round it, a portal's round its frame. Kept from the browser
// from here on, before any other file is in: a player presses keys at the
// loading screen. While the game runs it keeps its own keys (the web face);
// these are the others, and all of them while no game runs (the loading
// screen, the ended panel), but where a control has a use for them (the
// menu's arrows, a button's space bar).
const scrolling = new Set(SCROLLING_KEYS);
// Scripts run: the page shows what only they can make work (page.css).
document.documentElement.classList.add('scripted');
window.addEventListener('keydown', (event) => {
  if (event.defaultPrevented || !scrolling.has(event.code)) return;
  const target = event.target;
  if (target instanceof HTMLSelectElement || target instanceof HTMLInputElement) return;
  if (target instanceof HTMLButtonElement && event.code === 'Space') return;
  event.preventDefault();
});
