// The page's own words in its language (a language's `words` in
// languages.js, the "page:NAME" texts of po/), each put in its places.
// index.html holds the Japanese, for a page without script (and its
// link previews, which run none).

// [selector, attribute (null: the element's text), word].
const PLACES = [
  ['title', null, 'title'],
  ['meta[name="description"]', 'content', 'description'],
  ['#start-hint', null, 'start'],
  ['#ended p', null, 'ended'],
  ['#play-again', null, 'again'],
  ['#fullscreen', 'title', 'fullscreen'],
  ['#fullscreen', 'aria-label', 'fullscreen'],
  ['#loading', 'aria-label', 'loading'],
  ['[data-pad="up"]', 'aria-label', 'up'],
  ['[data-pad="down"]', 'aria-label', 'down'],
  ['[data-pad="left"]', 'aria-label', 'left'],
  ['[data-pad="right"]', 'aria-label', 'right'],
  ['[data-pad="menu"]', 'aria-label', 'menu'],
];

export function putWords(root, words) {
  for (const [selector, attribute, word] of PLACES) {
    const element = root.querySelector(selector);
    if (attribute === null) element.textContent = words[word];
    else element.setAttribute(attribute, words[word]);
  }
}
