// What the game shows, in words, for screen readers: the texts of each
// frame (frame-record.js) mirrored into a visually hidden live region, in
// the order the game drew them (in the page's language, as the game draws
// them), with the selected entry of a menu or a prompt named as such in the
// same language. The region changes only when the words do, so each screen,
// message and move of a cursor is read once.

// The game's menus and prompts: the x of the selected entry, the x of the
// others (drawn further right) and the rows the entries stand on.
const CHOICES = [
  { selected: 320, other: 350, rows: [450, 480, 510] }, // the title menu
  { selected: 300, other: 330, rows: [210, 240, 270, 300] }, // the pause menu
  { selected: 600, other: 620, rows: [480, 510] }, // study on?
  { selected: 500, other: 520, rows: [480, 510] }, // go to sleep?
  { selected: 550, other: 570, rows: [480, 510] }, // give up the exams?
];

// One frame's words: {pictures, texts: [{x, y, text, color}]} -> a string.
// selected: what follows the selected entry, its own spaces and brackets
// included (" (selected)").
export function describeFrame(frame, selected) {
  const entry = (text) =>
    CHOICES.find((choice) => choice.rows.includes(text.y) && (text.x === choice.selected || text.x === choice.other));
  const words = frame.texts.map((text) => {
    // Lines joined by a space; the ideographic space of a name is kept.
    const line = text.text.replace(/\n/g, ' ').replace(/ +/g, ' ').trim();
    const choice = entry(text);
    return choice && text.x === choice.selected ? `${line}${selected}` : line;
  });
  return words.filter((line) => line !== '').join('\n');
}

// element: the live region; lang: the page's language as a lang attribute
// takes it; selected: its word for the selected entry (describeFrame).
export function makeReader(element, { lang, selected }) {
  element.lang = lang;
  let said = null;
  return {
    frame(frame) {
      const words = describeFrame(frame, selected);
      if (words === said) return;
      said = words;
      element.textContent = words;
    },
  };
}
