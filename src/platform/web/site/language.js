// The page's languages (LANGUAGES of languages.js, which the build writes
// from po/, in the order of the game's own table; the game chooses the
// page's: answers.js): where their files are and how the page names them.

// The file of a language's font on the site.
export const fontPath = (language) => `fonts/${language.font.shipped}.woff2`;

// A language's code as the page's lang attributes take it: "zh_TW" -> "zh-TW".
export const tagOf = (code) => code.replace(/_/g, '-');

// This page's address in another language, the rest of its query kept.
export function addressIn(href, code) {
  const url = new URL(href);
  url.searchParams.set('lang', code);
  return url.toString();
}
