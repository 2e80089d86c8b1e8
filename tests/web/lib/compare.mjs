// Compares a picture the page drew with the offscreen picture of the same
// frame. Wherever no text is drawn the two must match up to small decoder
// differences; where text is drawn the rasterisers differ, so each line is
// compared by where its ink lies: its bounding box within 2 px.
//
// Ink is told from picture with a third image: the page's drawing of the
// same frame with its texts left out (olvend.replay's text: false). A
// pixel is ink where it differs clearly from that background.
import fs from 'node:fs';
import path from 'node:path';

import { ARTIFACTS } from './paths.mjs';
import { encodePng } from './png.mjs';

export const LINE_ADVANCE = 29;
export const CELL = 28;

// A character's cell: full width 28 px, half width (ASCII, half-width kana) 14.
function cellWidth(character) {
  const code = character.codePointAt(0);
  const half = code < 0x7f || (code >= 0xff61 && code <= 0xff9f);
  return half ? CELL / 2 : CELL;
}

// The text lines a trace frame draws: [{ x, y, text, color, width }], one
// per line of each DrawString / DrawFormatString (a \n goes 29 px down).
export function textLines(frame) {
  const lines = [];
  for (const call of frame.calls) {
    let x;
    let y;
    let text;
    let color;
    if (call[0] === 'DrawString') [, x, y, text, color] = call;
    else if (call[0] === 'DrawFormatString') [, x, y, color, text] = call;
    else continue;
    text.split('\n').forEach((line, i) => {
      const width = [...line].reduce((sum, c) => sum + cellWidth(c), 0);
      lines.push({ x, y: y + i * LINE_ADVANCE, text: line, color, width });
    });
  }
  return lines;
}

const MARGIN_X = 6;
const MARGIN_TOP = 4;
const MARGIN_BOTTOM = 5;
const INK = 48; // a channel this far from the background is ink
const PICTURE_CLOSE = 24; // a picture pixel this close to the offscreen one matches
const PICTURE_OUTLIERS = 0.001; // share of picture pixels allowed past that
const PICTURE_MEAN = 1.0; // mean channel difference allowed over the picture
const INK_SLACK = 2; // px each edge of a line's ink may move

// The lines of a picture drawn at `scale` device pixels per game pixel,
// placed as the page and the desktop place them (on whole pixels).
export function scaledLines(lines, scale) {
  return lines.map((line) => ({
    ...line,
    x: Math.round(line.x * scale),
    y: Math.round(line.y * scale),
    width: Math.round(line.width * scale),
    scale,
  }));
}

const by = (line, length) => Math.ceil(length * (line.scale ?? 1));
const lineBox = (line) => ({
  left: line.x - by(line, MARGIN_X),
  top: line.y - by(line, MARGIN_TOP),
  right: line.x + line.width + by(line, MARGIN_X),
  bottom: line.y + by(line, CELL + MARGIN_BOTTOM),
});
const inside = (box, x, y) => x >= box.left && x < box.right && y >= box.top && y < box.bottom;
const cells = (line) => ({ left: line.x, top: line.y, right: line.x + line.width, bottom: line.y + by(line, CELL) });

function channelDistance(a, b, offset) {
  return Math.max(
    Math.abs(a[offset] - b[offset]),
    Math.abs(a[offset + 1] - b[offset + 1]),
    Math.abs(a[offset + 2] - b[offset + 2]),
  );
}

// How far a pixel lies outside a line's cells (0 inside).
function distance(line, x, y) {
  const c = cells(line);
  const dx = x < c.left ? c.left - x : x >= c.right ? x - c.right + 1 : 0;
  const dy = y < c.top ? c.top - y : y >= c.bottom ? y - c.bottom + 1 : 0;
  return Math.max(dx, dy);
}

// Whether ink at (x, y) is the line's own: no other line's cells are nearer.
// Lines of a menu are only 30 px apart, and a descender reaches a pixel
// below its cell; an equal distance goes to the line above.
function owns(line, others, x, y) {
  const mine = distance(line, x, y);
  return others.every((other) => {
    const theirs = distance(other, x, y);
    return theirs > mine || (theirs === mine && line.y < other.y);
  });
}

// Bounding box and count of ink pixels of `image` within a line's box that
// belong to no other line.
function inkBox(image, background, line, others) {
  const box = lineBox(line);
  const found = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity, count: 0 };
  for (let y = Math.max(0, box.top); y < Math.min(image.height, box.bottom); y++) {
    for (let x = Math.max(0, box.left); x < Math.min(image.width, box.right); x++) {
      if (!owns(line, others, x, y)) continue;
      const offset = (y * image.width + x) * 4;
      if (channelDistance(image.data, background.data, offset) <= INK) continue;
      found.count++;
      found.left = Math.min(found.left, x);
      found.top = Math.min(found.top, y);
      found.right = Math.max(found.right, x);
      found.bottom = Math.max(found.bottom, y);
    }
  }
  return found;
}

const describe = (box) =>
  box.count ? `x ${box.left}-${box.right}, y ${box.top}-${box.bottom} (${box.count} px)` : 'no ink';

// page, desktop, background: decoded pictures ({width, height, data RGBA});
// lines: textLines', a line's extraSlack ({right: px}) widening the slack of
// its ink's edges where the two rasterisers are known to set it apart.
// Returns a list of faults (empty when the pictures agree) and figures.
export function compareFrame({ page, desktop, background, lines }) {
  const faults = [];
  if (page.width !== desktop.width || page.height !== desktop.height) {
    return { faults: [`the page drew ${page.width}x${page.height}, the offscreen ${desktop.width}x${desktop.height}`] };
  }
  const boxes = lines.map(lineBox);
  let compared = 0;
  let outliers = 0;
  let total = 0;
  let worst = 0;
  for (let y = 0; y < page.height; y++) {
    for (let x = 0; x < page.width; x++) {
      if (boxes.some((box) => inside(box, x, y))) continue;
      const offset = (y * page.width + x) * 4;
      const d = channelDistance(page.data, desktop.data, offset);
      compared++;
      total += d;
      worst = Math.max(worst, d);
      if (d > PICTURE_CLOSE) outliers++;
    }
  }
  const mean = total / compared;
  if (outliers > compared * PICTURE_OUTLIERS || mean > PICTURE_MEAN) {
    faults.push(
      `picture differs where no text is drawn: ${outliers} of ${compared} pixels off by more than ` +
        `${PICTURE_CLOSE}, mean difference ${mean.toFixed(2)}, worst ${worst}`,
    );
  }
  lines.forEach((line, i) => {
    const others = lines.filter((_, j) => j !== i);
    const want = inkBox(desktop, background, line, others);
    const got = inkBox(page, background, line, others);
    const label = `"${line.text}" at (${line.x}, ${line.y})`;
    if (!want.count && !got.count) return; // drawn in the background's own colour
    if (!want.count || !got.count) {
      faults.push(`${label}: page ink ${describe(got)}, offscreen ${describe(want)}`);
      return;
    }
    const moved = ['left', 'top', 'right', 'bottom'].filter(
      (edge) => Math.abs(got[edge] - want[edge]) > by(line, INK_SLACK + ((line.extraSlack ?? {})[edge] ?? 0)),
    );
    const ratio = got.count / want.count;
    if (moved.length || ratio < 0.5 || ratio > 2) {
      faults.push(`${label}: page ink ${describe(got)}, offscreen ${describe(want)}`);
    }
  });
  return { faults, mean, outliers, worst };
}

// Leaves the pictures of a failed comparison where a developer can look.
export function keepPictures(label, pictures) {
  const dir = path.join(ARTIFACTS, label.replace(/[^A-Za-z0-9_.-]+/g, '_'));
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, image] of Object.entries(pictures))
    fs.writeFileSync(path.join(dir, `${name}.png`), encodePng(image));
  return dir;
}
