// What a screen reader hears: the texts of each screen of a playthrough, in
// Japanese, from the page's live region as Chromium's accessibility tree has
// it (CDP Accessibility.getFullAXTree), the selected entry of a menu or a
// prompt named; each said once, not every frame; and in another language,
// all of it in that language, the region saying which.
import assert from 'node:assert/strict';
import test from 'node:test';

import { openGame } from './lib/browser.mjs';
import { scriptText } from './lib/desktop.mjs';
import { advance, holdKey, replay, startByKey, takeClock } from './lib/game.mjs';
import { manualAnimationFrames } from './lib/inject.mjs';
import { JAPANESE_SCRIPT, pageLanguages } from './lib/languages.mjs';

const SELECTED = '（選択中）';

// Loop iterations of the scripted plays (tests/scripts) and the words their
// screens say.
const SCREENS = [
  ['the title menu', 'menus.txt', 2, ['プレイ', `操作方法${SELECTED}`, 'ゲーム終了']],
  [
    'the how-to-play screen',
    'menus.txt',
    7,
    [
      '十字ボタンで移動だよ！',
      '調べたい物の前でEnterキー押すと調べられるよ！ リモコンならAボタン！',
      'Xキーでメニューを開けるよ！リモコンならBボタン！',
      '以上！説明終わり！',
    ],
  ],
  [
    'the pause menu',
    'menus.txt',
    16,
    ['ポーズ', '再開', 'リスタート', `タイトルへ${SELECTED}`, '終了', 'セーブ機能はないです...'],
  ],
  ['the opening monologue', 'ending1_sleep.txt', 1, ['僕は北見　歩。 半年後に受験を控えた受験生なんだけど...']],
  ['the room, no message', 'ending2_study.txt', 3, []],
  ['a room message', 'ending2_study.txt', 34, ['教材が並んでいる、今は勉強したくないや。']],
  ['the sleep prompt', 'ending1_sleep.txt', 81, ['今日はもう寝ようか。', `はい${SELECTED}`, 'いいえ']],
  [
    'the quit prompt',
    'ending3_leave.txt',
    265,
    ['もう限界なんだ、僕には無理なんだ 受験生活なんてやめてしまいたい', `やめる${SELECTED}`, 'やめない'],
  ],
  ['the study prompt', 'ending2_study.txt', 375, ['...やっぱり、勉強しないとな', `する${SELECTED}`, 'したくない']],
  ['an ending page', 'ending3_leave.txt', 267, ['受験をやめることにした僕は 半ば勘当される形で家を出た。']],
  ['the last page of an ending', 'ending2_study.txt', 385, ['clear2 やらなくてもいい']],
  ['a final screen', 'ending2_study.txt', 387, ['Thank you for playing!', 'ゲーム終了']],
];

// The accessibility tree's nodes below `node`, depth first.
function below(nodes, node) {
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const out = [];
  const walk = (n) => {
    for (const id of n.childIds || []) {
      const child = byId.get(id);
      if (!child) continue;
      out.push(child);
      walk(child);
    }
  };
  walk(node);
  return out;
}

// The live region's words as the accessibility tree gives them, one line each.
async function heard(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const regions = nodes.filter((n) => n.role && n.role.value === 'status');
  assert.equal(regions.length, 1, 'one live region');
  const live = regions[0].properties.find((p) => p.name === 'live');
  assert.equal(live && live.value.value, 'polite');
  const text = below(nodes, regions[0])
    .filter((n) => n.role && ['StaticText', 'LineBreak'].includes(n.role.value))
    .map((n) => (n.role.value === 'LineBreak' ? '\n' : n.name.value))
    .join('');
  return { nodes, lines: text.split('\n').filter((line) => line !== '') };
}

test('a screen reader hears each screen of a playthrough, in Japanese, with the selected entry', async (t) => {
  const { page, context } = await openGame(t, { query: '?debug&lang=ja' });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Accessibility.enable');
  assert.equal(await page.locator('#reader').getAttribute('lang'), 'ja');
  const { nodes } = await heard(cdp);
  const canvas = nodes.find((n) => n.role && n.role.value === 'image' && n.name && n.name.value.startsWith('Olvend'));
  assert.ok(canvas, 'the canvas has no role and label');
  for (const [name, script, frame, words] of SCREENS) {
    await t.test(name, async () => {
      await replay(page, scriptText(script), { stopAt: frame });
      assert.deepEqual((await heard(cdp)).lines, words);
    });
  }
});

test('each screen, message and move of a cursor is said once, not every frame', async (t) => {
  const { page } = await openGame(t, { query: '?debug&lang=ja', init: [[manualAnimationFrames]] });
  await page.evaluate(() => {
    window.__said = [];
    new MutationObserver(() => window.__said.push(document.getElementById('reader').textContent)).observe(
      document.getElementById('reader'),
      { childList: true, characterData: true, subtree: true },
    );
  });
  await startByKey(page);
  await takeClock(page);
  await advance(page, 30);
  await holdKey(page, 'ArrowDown', 2);
  await advance(page, 30);
  await holdKey(page, 'ArrowUp', 2);
  await holdKey(page, 'Enter', 2); // into the room: the monologue
  await advance(page, 30);
  const said = await page.evaluate(() => window.__said);
  assert.deepEqual(said, [
    `プレイ\n操作方法${SELECTED}\nゲーム終了`,
    `プレイ${SELECTED}\n操作方法\nゲーム終了`,
    '僕は北見　歩。 半年後に受験を控えた受験生なんだけど...',
  ]);
});

for (const code of ['en', 'ko'])
  test(`in ${code}: the region says it is in ${code}, and each screen is heard in it, no Japanese, the selected entry named in it`, async (t) => {
    const { byCode, tagOf } = await pageLanguages();
    const { selected, language } = byCode(code).words;
    const { page, context } = await openGame(t, { query: `?debug&lang=${code}` });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Accessibility.enable');
    assert.equal(await page.locator('#reader').getAttribute('lang'), tagOf(code));
    // The language menu, named in the language, its entry the language's own name.
    const { nodes } = await heard(cdp);
    const menu = nodes.find((n) => n.role && n.role.value === 'combobox');
    assert.ok(menu, 'no language menu in the accessibility tree');
    assert.equal(menu.name && menu.name.value, language);
    assert.equal(menu.value && menu.value.value, byCode(code).name);
    for (const [name, script, frame, japanese] of SCREENS) {
      await t.test(name, async () => {
        await replay(page, scriptText(script), { stopAt: frame });
        const { lines } = await heard(cdp);
        assert.equal(lines.length, japanese.length, `heard: ${JSON.stringify(lines)}`);
        for (const line of lines) assert.doesNotMatch(line, JAPANESE_SCRIPT, `Japanese heard in ${code}`);
        const named = lines.map((line) => line.endsWith(selected));
        assert.deepEqual(
          named,
          japanese.map((line) => line.endsWith(SELECTED)),
          `the selected entry: ${JSON.stringify(lines)}`,
        );
      });
    }
  });
