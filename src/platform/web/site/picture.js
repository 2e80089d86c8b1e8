// The game's picture as the page places it: its size in the game's own
// pixels, and the set of the pack that a scale of it draws from.
import { PICTURE_DENSITY_MOST } from './shared_constants.js';

export const WIDTH = 800;
export const HEIGHT = 600;

// The density of the set drawn at `scale` device pixels per game pixel: the
// smallest painted that is at least as large, else the largest.
export function densityFor(scale) {
  for (let density = 1; density < PICTURE_DENSITY_MOST; density++) {
    // A hair above a whole scale (a rounded canvas size) is still it.
    if (scale <= density + 1e-6) return density;
  }
  return PICTURE_DENSITY_MOST;
}
