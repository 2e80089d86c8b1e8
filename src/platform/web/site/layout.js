// Where the picture goes: the largest 4:3 rectangle of whole device pixels
// the page leaves inside its safe area (clear of notches and rounded
// corners), centred (letterboxed). On a touch screen the on-screen pad has
// its room from the start, so the picture keeps its place when the pad
// appears: beside the picture in landscape (the D-pad at the left, B, A and
// the menu at the right), below it in portrait, and over the picture's lower
// corners only where the page has no room at all.
// Laid out again on every resize, pixel ratio change and full-screen switch.
// A phone or a tablet: its main pointer is a finger.
export const touchFirst = () => matchMedia('(pointer: coarse)').matches;

// The smallest a control may be, in CSS px, for a finger to hit it.
const TOUCH_TARGET = 44;

// The pad's room for buttons `button` px across: the D-pad's column at the
// left and the buttons' at the right (landscape), or its band below the
// picture (portrait). Matches page.css.
const padSides = (button) => ({ left: 3.6 * button, right: 3.2 * button });
const padBand = (button) => 3.8 * button;

// screen: see screen.js (takes the backing store's size); padShown(): whether
// the on-screen pad is on the page; safe: an element spanning the safe area;
// fit: the game's fit of its picture to an area of device pixels.
export function makeLayout(stage, canvas, pad, screen, padShown, safe, fit) {
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const stageBox = stage.getBoundingClientRect();
    const box = safe.getBoundingClientRect();
    let area = {
      left: box.left - stageBox.left,
      top: box.top - stageBox.top,
      width: box.width,
      height: box.height,
    };
    const withPad = padShown() || touchFirst();
    const landscape = area.width > area.height;
    // The picture's shape, the game's.
    const [gameWidth, gameHeight] = fit();
    const button = Math.round(
      Math.max(TOUCH_TARGET, Math.min(72, Math.min(area.width, area.height) / (landscape ? 8.5 : 7))),
    );
    // On the stage: the pad and the language menu beside it size by it.
    stage.style.setProperty('--pad-button', `${button}px`);
    let place = 'over';
    let lift = button * 0.4;
    if (withPad) {
      const sides = padSides(button);
      const pictureHeight = (area.width * gameHeight) / gameWidth;
      if (landscape && area.width - sides.left - sides.right >= (area.height * gameWidth) / gameHeight / 2) {
        // Beside: the picture between the two columns, as large as they leave.
        place = 'beside';
        area = { ...area, left: area.left + sides.left, width: area.width - sides.left - sides.right };
      } else if (!landscape && area.height - pictureHeight >= padBand(button)) {
        // Below: the picture in the middle of what the pad leaves; the pad
        // in the middle of its own band, within reach of the thumbs.
        place = 'below';
        const band = Math.max(padBand(button), (area.height - pictureHeight) / 2);
        area = { ...area, height: area.height - band };
        lift = Math.max(lift, (band - button * 3) / 2);
      }
    }
    pad.dataset.place = place;
    pad.style.setProperty('--pad-lift', `${lift}px`);
    const fitted = fit(Math.floor(area.width * dpr), Math.floor(area.height * dpr));
    const [width, height] = fitted;
    screen.setSize(fitted);
    canvas.style.width = `${width / dpr}px`;
    canvas.style.height = `${height / dpr}px`;
    canvas.style.left = `${area.left + (area.width - width / dpr) / 2}px`;
    canvas.style.top = `${area.top + (area.height - height / dpr) / 2}px`;
  }

  window.addEventListener('resize', layout);
  // And whenever the box itself changes size, which the window's resize
  // does not tell: measured before the page's layout is done (in a portal's
  // frame on a busy machine), the box was empty, and the canvas stayed one
  // pixel.
  new ResizeObserver(() => layout()).observe(safe);
  document.addEventListener('fullscreenchange', layout);
  // A change of pixel ratio (a zoom, another screen) is not always a resize.
  function watchPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener(
      'change',
      () => {
        layout();
        watchPixelRatio();
      },
      { once: true },
    );
  }
  watchPixelRatio();
  layout();
  return layout;
}

// Whether the page may go full screen: not in a frame that does not allow
// it (a portal's iframe without allowfullscreen), nor where the browser has
// no full screen for a page (an iPhone's Safari).
export const fullscreenAllowed = () => document.fullscreenEnabled === true;

export function toggleFullscreen() {
  if (!fullscreenAllowed()) return;
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }
}
