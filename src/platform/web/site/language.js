// The page's language, chosen from the game's languages (LANGUAGES of
// languages.js, which the build writes from po/, in the order of the game's
// own table): ?lang=CODE when it names one of them, else the first of the
// browser's preferred languages that one of them is made for, by the
// desktop game's rule for a locale. English when the browser names only
// languages the game lacks, Japanese when it names none. The game draws its
// texts in it, the page's own words follow it and its menu offers the
// others. Pure: the table is handed in, so that it can be tested alone.

// The two the table always starts with (tools/po/po_tables.py sees to it).
const JAPANESE = 0;
const ENGLISH = 1;

// "zh-Hant-TW" -> "zh_hant_tw": a browser's tag read as a locale name (its
// encoding and modifier off, dashes as underscores), in one case, as tags
// are told apart without it.
const localeName = (tag) => String(tag).split(/[.@]/)[0].replace(/-/g, '_').toLowerCase();

// The language `tag` is made for, as its index, or -1 for none: a locale
// pattern of a language matches when it is the tag or the tag's start up to
// a "_" ("zh_Hant" matches "zh-Hant-TW"); the longest match wins.
export function languageOfTag(tag, languages) {
  const locale = localeName(tag);
  let best = -1;
  let bestLength = 0;
  languages.forEach((language, index) => {
    for (const pattern of language.locales.map(localeName)) {
      const matches = locale === pattern || locale.startsWith(`${pattern}_`);
      if (matches && pattern.length > bestLength) {
        best = index;
        bestLength = pattern.length;
      }
    }
  });
  return best;
}

// search: the page's query ("?lang=ko&debug"); preferred: the browser's
// languages by preference (navigator.languages). The chosen language's index.
export function chooseLanguage(search, preferred, languages) {
  const asked = new URLSearchParams(search).get('lang');
  const named = languages.findIndex((language) => language.code === asked);
  if (named >= 0) return named;
  const tags = (preferred ?? []).filter((tag) => tag);
  if (tags.length === 0) return JAPANESE;
  for (const tag of tags) {
    const index = languageOfTag(tag, languages);
    if (index >= 0) return index;
  }
  return ENGLISH;
}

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
