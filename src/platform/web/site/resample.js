// Pictures resized for the picture's scale once, when the scale changes, as
// the desktop does (src/platform/sdl/resample.cpp): then every frame copies
// them pixel for pixel. Scaling with smoothing in every frame costs a frame
// in an engine that draws in software (WebKitGTK under X without a GPU ran
// 36 frames a second with a 1280x960 picture).

// The source pixels each output pixel along an axis is made of: first[i]
// and count[i] of them, weighed by weights[i * stride + k] (summing to 1).
// A tent filter: linear between the two nearest pixels when enlarging,
// averaging every pixel covered when reducing; past an edge, the edge pixel
// counts again.
function tapsFor(from, to) {
  const scale = to / from;
  const radius = Math.max(1, 1 / scale);
  const stride = Math.ceil(2 * radius) + 1;
  const first = new Int32Array(to);
  const count = new Int32Array(to);
  const weights = new Float32Array(to * stride);
  const summed = new Float64Array(from);
  for (let out = 0; out < to; out++) {
    const centre = (out + 0.5) / scale - 0.5;
    const lowest = Math.ceil(centre - radius);
    const highest = Math.floor(centre + radius);
    const lo = Math.min(Math.max(lowest, 0), from - 1);
    const hi = Math.min(Math.max(highest, 0), from - 1);
    summed.fill(0, lo, hi + 1);
    let sum = 0;
    for (let i = lowest; i <= highest; i++) {
      const w = 1 - Math.abs(i - centre) / radius;
      if (w <= 0) continue;
      summed[Math.min(Math.max(i, 0), from - 1)] += w;
      sum += w;
    }
    first[out] = lo;
    count[out] = hi - lo + 1;
    for (let i = lo; i <= hi; i++) weights[out * stride + i - lo] = summed[i] / sum;
  }
  return { first, count, weights, stride };
}

// source: {width, height, data} (RGBA bytes, as ImageData); returns the
// RGBA bytes of it at width x height. A whole multiple of its size repeats
// each pixel (sharp); any other size is filtered, each channel on its own.
export function resample(source, width, height) {
  const out = new Uint8ClampedArray(width * height * 4);
  const from = source.data;
  const factor = width / source.width;
  if (Number.isInteger(factor) && factor === height / source.height) {
    const pixels = new Uint32Array(from.buffer, from.byteOffset, source.width * source.height);
    const to = new Uint32Array(out.buffer);
    for (let y = 0; y < height; y++) {
      const row = ((y / factor) | 0) * source.width;
      for (let x = 0; x < width; x++) to[y * width + x] = pixels[row + ((x / factor) | 0)];
    }
    return out;
  }
  // Across first, into rows of the source's height and the new width.
  const across = tapsFor(source.width, width);
  const rows = new Float32Array(source.height * width * 4);
  for (let y = 0; y < source.height; y++) {
    const rowIn = y * source.width * 4;
    const rowOut = y * width * 4;
    for (let x = 0; x < width; x++) {
      const n = across.count[x];
      const w0 = x * across.stride;
      let at = rowIn + across.first[x] * 4;
      let r = 0;
      let g = 0;
      let b = 0;
      let a = 0;
      for (let k = 0; k < n; k++, at += 4) {
        const w = across.weights[w0 + k];
        r += w * from[at];
        g += w * from[at + 1];
        b += w * from[at + 2];
        a += w * from[at + 3];
      }
      const o = rowOut + x * 4;
      rows[o] = r;
      rows[o + 1] = g;
      rows[o + 2] = b;
      rows[o + 3] = a;
    }
  }
  // Then down.
  const down = tapsFor(source.height, height);
  const line = width * 4;
  for (let y = 0; y < height; y++) {
    const n = down.count[y];
    const w0 = y * down.stride;
    const top = down.first[y] * line;
    const o = y * line;
    for (let c = 0; c < line; c++) {
      let sum = 0;
      for (let k = 0; k < n; k++) sum += down.weights[w0 + k] * rows[top + k * line + c];
      out[o + c] = Math.round(sum);
    }
  }
  return out;
}
