// Asks for the game's wasm the moment the page is read, and keeps the keys
// that scroll a page from the browser. page.js comes a round trip and its
// own download later, and waits for the wasm: the game says what else the
// page loads (its language's font, the title's picture, at the screen's
// density). pack.js takes this answer (window.olvendEarly) rather than ask
// again. Asked for here, not preloaded by a link in index.html: WebKit
// fetched a file preloaded for a script's fetch() twice.
//
// Run from index.html's head, in the page itself (make-site.sh puts it
// there and names its digest in the page's policy), so that it waits for
// no file.
import { SCROLLING_KEYS } from './shared_constants.js';

const asked = new Map(); // file -> the Promise of its Response, or of null (no network)
asked.set(
  'olvend.wasm',
  fetch('olvend.wasm').catch(() => null),
);
window.olvendEarly = { asked };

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
