// The language menu beside the full-screen button: a native <select>, so
// that keys, touch and screen readers get the browser's own, listing every
// language in its own name (each entry in its own lang), labelled with the
// page's word for "language". Choosing one loads this page's address with
// ?lang=CODE, the rest of the query kept.
//
// With the keyboard the arrows only pick (a closed <select> changes with
// each arrow, and a load at each would cost a whole start): Return loads
// the one picked, Escape or leaving the menu puts the page's own back.
// Either way Return and Escape hand the keys back to the game. While the
// menu has the focus its keys are its own: the game listens on the window
// in the capture phase and would take the arrows and Return (and keep them
// from the menu), so the menu's listener, on the window before the game's,
// stops them there. The browser still acts on them.
import { addressIn, tagOf } from './language.js';

// select: the <select>; languages: LANGUAGES; current: the page's
// language's index; label: the word for "language"; go(href) loads a page.
export function makeLanguageMenu(select, languages, current, label, go = (href) => location.assign(href)) {
  for (const [index, language] of languages.entries()) {
    const option = new Option(language.name, language.code, index === current, index === current);
    option.lang = tagOf(language.code);
    select.append(option);
  }
  select.lang = tagOf(languages[current].code);
  select.title = label;
  select.setAttribute('aria-label', label);
  select.hidden = false;

  const own = languages[current].code;
  let keyHeld = false; // a key of the menu's is down: a change now is a pick
  let going = false; // another language's page is on its way
  const leave = () => {
    select.value = own;
    select.blur();
  };
  const choose = () => {
    const chosen = select.value;
    going = chosen !== own;
    select.blur();
    if (going) go(addressIn(location.href, chosen));
  };
  // What the menu does with a key of its own (KeyboardEvent.key); any
  // other of its keys picks.
  const keys = new Map([
    ['Enter', choose],
    ['Escape', leave],
  ]);

  const guard = (event) => {
    if (document.activeElement !== select) return;
    event.stopImmediatePropagation();
    if (event.type === 'keyup') {
      keyHeld = false;
      return;
    }
    const action = keys.get(event.key);
    if (action) {
      event.preventDefault();
      keyHeld = false;
      action();
    } else {
      keyHeld = true;
    }
  };
  window.addEventListener('keydown', guard, true);
  window.addEventListener('keyup', guard, true);
  select.addEventListener('focus', () => {
    keyHeld = false;
  });
  select.addEventListener('blur', () => {
    keyHeld = false;
    if (!going) select.value = own;
  });
  // A pick from the open list, with the pointer or a finger (or Return in
  // a list the browser draws itself) loads at once.
  select.addEventListener('change', () => {
    if (!keyHeld) choose();
  });
}
