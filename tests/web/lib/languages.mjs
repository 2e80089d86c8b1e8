// The game's languages as the page has them, for the tests to check the
// page against: LANGUAGES made from po/ by the build's own
// tools/po/po_tables.py, and the page's language.js (pure) beside it, both
// loaded here in node. Made once per test file.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { ROOT } from './paths.mjs';

let loaded = null;

// { LANGUAGES, tagOf, addressIn, byCode(code), fontOf(code), htmlWords }
export function pageLanguages() {
  loaded ??= (async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'olvend-languages-'));
    try {
      fs.writeFileSync(path.join(dir, 'package.json'), '{"type": "module"}\n');
      execFileSync('python3', [
        path.join(ROOT, 'tools/po/po_tables.py'),
        '--po-dir',
        path.join(ROOT, 'po'),
        '--js',
        path.join(dir, 'languages.js'),
        '--page-html',
        path.join(dir, 'page-words.json'),
      ]);
      // The words the page's HTML carries: the Japanese title and
      // description, [code, no-script message] of every language.
      const htmlWords = JSON.parse(fs.readFileSync(path.join(dir, 'page-words.json'), 'utf8'));
      fs.copyFileSync(path.join(ROOT, 'src/platform/web/site/language.js'), path.join(dir, 'language.js'));
      const { LANGUAGES } = await import(pathToFileURL(path.join(dir, 'languages.js')));
      const language = await import(pathToFileURL(path.join(dir, 'language.js')));
      const byCode = (code) => LANGUAGES.find((entry) => entry.code === code);
      // The site's path of a language's font, as the page asks for it.
      const fontOf = (code) => `fonts/${byCode(code).font.shipped}.woff2`;
      return { LANGUAGES, ...language, byCode, fontOf, htmlWords };
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  })();
  return loaded;
}

// Kana and kanji (the CJK ideographs, their extension A and compatibility
// forms), and half-width katakana: what Japanese text is written in.
export const JAPANESE_SCRIPT = /[\u3040-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uff66-\uff9f]/u;
