// The page's language, Japanese or English: ?lang=ja or ?lang=en, else the
// browser's first preferred language by the desktop game's rule (Japanese
// for ja*, or where the browser names none; English for any other). The
// game draws its texts in it (the web face hands the choice to the game's
// translation table), and the page's own words follow it.
export const LANGUAGES = ['ja', 'en'];

const WORDS = {
  ja: {
    start: 'キーを押すか、タップしてスタート',
    ended: 'ゲームは終了しました',
    again: 'もう一度遊ぶ',
    failed: 'ゲームを読み込めませんでした',
    fullscreen: '全画面 (F11)',
    switchTo: 'English',
    switchLabel: 'Play in English',
  },
  en: {
    start: 'Press any key or tap to start',
    ended: 'The game has ended',
    again: 'Play again',
    failed: 'The game could not be loaded',
    fullscreen: 'Full screen (F11)',
    switchTo: '日本語',
    switchLabel: '日本語で遊ぶ',
  },
};

export function chooseLanguage(search, preferred) {
  const asked = new URLSearchParams(search).get('lang');
  if (LANGUAGES.includes(asked)) return asked;
  const first = preferred && preferred.length > 0 ? String(preferred[0]).toLowerCase() : '';
  return first === '' || first.startsWith('ja') ? 'ja' : 'en';
}

export const wordsOf = (language) => WORDS[language];

// This page's address in the other language, the rest of its query kept.
export function otherLanguageAddress(href, language) {
  const url = new URL(href);
  url.searchParams.set('lang', language === 'ja' ? 'en' : 'ja');
  return url.toString();
}
