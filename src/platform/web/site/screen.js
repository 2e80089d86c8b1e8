// The game's picture on the page's canvas: the web face's clear, images and
// texts, drawn as the desktop draws them. The canvas's backing store has the
// device pixels of its place on the page (sharp at any size and pixel
// ratio); the game draws in its own pixels, scaled to it: each picture is
// scaled straight onto the canvas, texts are made at the scale once and
// copied pixel for pixel. Each picture comes from the set of the pack
// painted for the scale (the game's choice: pack.js), in the same
// rectangle: copied as it is where the scale is its density, and sharper
// than img/'s enlarged where it is not.
import { report } from './report.js';
import { COLOR_KEY, TEXT_ASCENT, TEXT_BOLD_SHIFT, TEXT_CELL, TEXT_LINE_ADVANCE } from './shared_constants.js';

// The game's face is semi-bold, made as on the desktop: each glyph laid over
// itself once more, this far to the right per pixel of the character's
// height, the copy cut at the right edge of its cell.
const BOLD_SHIFT = TEXT_BOLD_SHIFT / TEXT_CELL;
// Texts are drawn once into a canvas of their own, at the picture's current
// scale, and copied from there in the frames that follow: drawing glyph by
// glyph in every frame would cost most of a frame's time. The oldest go
// first past this many pixels.
const TEXT_CACHE_PIXELS = 16 * 1024 * 1024;

const cssColor = (rgb) => `#${rgb.toString(16).padStart(6, '0')}`;

// Half-width characters: ASCII and the half-width katakana.
function cellWidth(codePoint, cell) {
  const half = codePoint < 0x80 || (codePoint >= 0xff61 && codePoint <= 0xff9f);
  return half ? cell / 2 : cell;
}

// The lines of `text` drawn into a new canvas at `scale`, the top left of the
// first cell `margin` device pixels in from its corner (room for ink that
// reaches out of its cells), in `font` ({family, fixed}, the language's):
// fixed, full-width characters in cells as wide as they are high, the others
// in half cells (the game's Japanese layout); else each character as wide
// as the face makes it at this scale, in whole device pixels as the
// desktop's hinted face gives it. Either way the face is sized by its em,
// its baseline at the game's.
let measurer = null; // a context that measures characters
function renderText(text, color, cell, scale, font) {
  const lines = text.split('\n');
  // Where the face is not there, the browser's own of its kind.
  const family = `"${font.family}", ${font.fixed ? 'monospace' : 'sans-serif'}`;
  if (!font.fixed) {
    measurer ??= document.createElement('canvas').getContext('2d');
    measurer.font = `${cell}px ${family}`;
  }
  const advance = (character) =>
    font.fixed
      ? cellWidth(character.codePointAt(0), cell)
      : Math.round(measurer.measureText(character).width * scale) / scale;
  // Each line's characters with their advances, measured once.
  const laid = lines.map((line) => [...line].map((character) => [character, advance(character)]));
  const widest = Math.max(0, ...laid.map((line) => line.reduce((sum, [, width]) => sum + width, 0)));
  const margin = Math.ceil(cell * scale);
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.ceil(widest * scale) + 2 * margin);
  canvas.height = Math.ceil(((lines.length - 1) * TEXT_LINE_ADVANCE + cell) * scale) + 2 * margin;
  const g = canvas.getContext('2d');
  g.setTransform(scale, 0, 0, scale, margin, margin);
  g.font = `${cell}px ${family}`;
  g.textBaseline = 'alphabetic';
  g.textAlign = 'left';
  g.fillStyle = cssColor(color);
  const ascent = Math.round((TEXT_ASCENT * cell) / TEXT_CELL);
  const shift = cell * BOLD_SHIFT;
  laid.forEach((line, index) => {
    const top = index * TEXT_LINE_ADVANCE;
    let left = 0;
    for (const [character, width] of line) {
      if (character !== ' ' && character !== '\u3000') {
        g.fillText(character, left, top + ascent);
        g.save();
        g.beginPath();
        g.rect(left, top - cell, width, 3 * cell);
        g.clip();
        g.fillText(character, left + shift, top + ascent);
        g.restore();
      }
      left += width;
    }
  });
  return { canvas, margin };
}

// A new canvas of width x height, and its context.
function newCanvas(width, height) {
  const made = document.createElement('canvas');
  made.width = width;
  made.height = height;
  return [made, made.getContext('2d')];
}

// The picture at `scale`, scaled by the browser: a whole multiple
// repeats each pixel (sharp), as the desktop does; any other scale is
// filtered, bilinear when enlarging, and when reducing (a denser set's
// picture on a screen between two densities) with the filter that averages
// the pixels covered, as the desktop's does: the 'medium' one (WebKitGTK's
// 'high' is a sharper one, which rings at a backdrop's edges).
function smoothFor(g, scale) {
  const whole = Number.isInteger(scale);
  g.imageSmoothingEnabled = !whole;
  if (!whole) g.imageSmoothingQuality = scale > 1 ? 'low' : 'medium';
}
// The size of `image` at `scale`, whole pixels.
const sizeAt = (image, scale) => [
  Math.max(1, Math.round(image.width * scale)),
  Math.max(1, Math.round(image.height * scale)),
];

// A picture without alpha of its own drawn see-through: its see-through
// colour left out by the game's rule (keyOut, answers.js), as the desktop
// does. Made at the picture's first see-through drawing, not when it is
// decoded: most pictures are only ever drawn opaque, and reading a
// picture's pixels back costs a slow phone a good part of its start.
const keyed = new WeakMap(); // picture -> its keyed image (its source when nothing is keyed out)
function keyedOut(picture, keyOut) {
  let image = keyed.get(picture);
  if (image !== undefined) return image;
  const { width, height } = picture.source;
  const [scratch, g] = newCanvas(width, height);
  g.drawImage(picture.source, 0, 0);
  const pixels = g.getImageData(0, 0, width, height);
  const any = keyOut(pixels.data);
  if (any) g.putImageData(pixels, 0, 0);
  image = any ? scratch : picture.source;
  keyed.set(picture, image);
  return image;
}

// pack: the pictures (loadPack()'s: each path's first picture in, Error, or
// the Promise of one, and its files at each density); font: the face of the
// language the game's texts come in, {family, fixed} (its font in
// languages.js); answers: the game's (answers.js): fit, its fit of its
// picture to an area of device pixels, [width, height, scale] (fit() the
// game's own size), and keyOut.
export function makeScreen(canvas, pack, font, { fit, keyOut }) {
  const { pictures } = pack;
  const ctx = canvas.getContext('2d', { alpha: false });
  const images = []; // id -> picture (null: on its way, or failed)
  const paths = []; // id -> path
  const coming = new Set(); // ids of pictures still on their way
  const imageIds = new Map();
  let scale = 1; // device pixels per game pixel
  let size = fit(); // the backing store wanted, taken between frames: [width, height, scale]
  let fixed = null; // the same, kept whatever the page's size (a debug replay's pictures)
  let textsShown = true;
  const textCache = new Map(); // key -> {canvas, margin}, least recently used first
  let textCachePixels = 0;

  let changed = false; // a picture came in, or texts were hidden or shown, since the last painting
  const wanted = () => fixed || size;
  // A sharper file of a picture shown come in.
  pack.onPicture((path) => {
    changed ||= imageIds.has(path);
  });

  function applySize() {
    const [width, height, wantedScale] = wanted();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    scale = wantedScale;
    // Everything is drawn in device pixels, copied at whole-pixel places.
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.imageSmoothingEnabled = false;
  }

  // `image` (a picture's source or its keyed copy, `density` times the
  // game's pixels) scaled straight onto the canvas, `width` x `height`
  // device pixels, mirrored or not.
  function drawScaled(image, left, top, width, height, mirrored, density) {
    ctx.save();
    smoothFor(ctx, scale / density);
    if (mirrored) {
      ctx.translate(left + width, top);
      ctx.scale(-1, 1);
      ctx.drawImage(image, 0, 0, width, height);
    } else {
      ctx.drawImage(image, left, top, width, height);
    }
    ctx.restore();
  }

  function cachedText(text, color, cell, scale) {
    const key = `${scale} ${cell} ${color} ${text}`;
    let entry = textCache.get(key);
    if (entry !== undefined) {
      textCache.delete(key);
      textCache.set(key, entry);
      return entry;
    }
    entry = renderText(text, color, cell, scale, font);
    textCache.set(key, entry);
    textCachePixels += entry.canvas.width * entry.canvas.height;
    for (const [oldKey, old] of textCache) {
      if (textCachePixels <= TEXT_CACHE_PIXELS || old === entry) break;
      textCache.delete(oldKey);
      textCachePixels -= old.canvas.width * old.canvas.height;
    }
    return entry;
  }

  return {
    // An id >= 0, or -1 after a line on the console. A picture still on its
    // way gets its id now and is drawn once it is in (pending(id) till then).
    loadImage(path) {
      if (imageIds.has(path)) return imageIds.get(path);
      const picture = pictures.get(path);
      if (picture === undefined || picture instanceof Error) {
        report(path, picture ? picture.message : 'not in the pack');
        return -1;
      }
      const id = images.length;
      imageIds.set(path, id);
      paths[id] = path;
      if (picture instanceof Promise) {
        images.push(null);
        coming.add(id);
        picture.then((settled) => {
          coming.delete(id);
          if (settled instanceof Error) report(path, settled.message);
          else images[id] = settled;
          changed = true;
        });
      } else {
        images.push(picture);
      }
      return id;
    },

    // Whether picture `id` is still on its way.
    pending: (id) => coming.has(id),
    pathOf: (id) => paths[id],
    // Whether a painting of the same calls as the last would differ from
    // it: the canvas is to take another size, a picture has come in, the
    // texts were hidden or shown.
    stale() {
      const [width, height] = wanted();
      return changed || canvas.width !== width || canvas.height !== height;
    },

    clear() {
      changed = false;
      applySize();
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    },

    drawImage(id, x, y, transparent, mirrored) {
      if (!images[id]) return;
      const picture = pack.pictureAt(paths[id]) ?? images[id];
      const image = transparent && !picture.alpha ? keyedOut(picture, keyOut) : picture.source;
      const [width, height] = sizeAt(image, scale / picture.density);
      const left = Math.round(x * scale);
      const top = Math.round(y * scale);
      if (!transparent && picture.alpha) {
        // Drawn opaque, a PNG's see-through pixel shows its colour as seen
        // over black (a picture without alpha is drawn as it is, black and
        // all).
        ctx.fillStyle = cssColor(COLOR_KEY);
        ctx.fillRect(left, top, width, height);
      }
      drawScaled(image, left, top, width, height, mirrored, picture.density);
    },

    // Each line of `text` in the language's face (renderText): in fixed
    // cells, `cell` pixels wide for full-width characters and half that for
    // the others, or each character as wide as the face makes it.
    drawText(x, y, text, color, cell) {
      if (!textsShown) return;
      const { canvas: drawn, margin } = cachedText(text, color, cell, scale);
      // Copied pixel for pixel onto the nearest device pixel.
      ctx.drawImage(drawn, Math.round(x * scale) - margin, Math.round(y * scale) - margin);
    },

    // Draws the text into its cache now, at the size the next frame has
    // (the canvas keeps its own till then: resizing it would wipe it).
    prepareText(text, color, cell) {
      if (!textsShown) return;
      cachedText(text, color, cell, wanted()[2]);
    },

    // The backing store's size in device pixels and the scale drawn at
    // (fit()'s), from the next frame on. The scale says which set of
    // pictures is fetched.
    setSize(fitted) {
      size = fitted;
      pack.setScale(wanted()[2]);
    },
    // From the next frame on, exactly the game's own size (or the fit of
    // [width, height]) whatever the page's size; resolves once the pictures
    // for that size are in.
    fixSize(size) {
      fixed = size ? fit(...size) : fit();
      pack.setScale(fixed[2]);
      return pack.setIn();
    },
    showTexts(shown) {
      changed ||= shown !== textsShown;
      textsShown = shown;
    },
  };
}
