// Where the picture goes: the largest 4:3 rectangle of whole device pixels
// the page leaves, centred (letterboxed), with the on-screen pad below it
// where the page is tall enough (portrait), else over its lower corners.
// Laid out again on every resize, pixel ratio change and full-screen switch.
import { HEIGHT, WIDTH } from './screen.js';

// screen: see screen.js (takes the backing store's size); padShown(): whether
// the on-screen pad is on the page.
export function makeLayout(stage, canvas, pad, screen, padShown) {
  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const viewWidth = stage.clientWidth;
    const viewHeight = stage.clientHeight;
    let areaHeight = viewHeight;
    const button = Math.round(Math.max(44, Math.min(72, Math.min(viewWidth, viewHeight) / 7)));
    pad.style.setProperty('--pad-button', `${button}px`);
    if (padShown()) {
      const padNeeds = button * 3.8;
      const pictureHeight = (viewWidth * HEIGHT) / WIDTH;
      const below = viewHeight - pictureHeight >= padNeeds;
      pad.classList.toggle('over', !below);
      let lift = button * 0.4;
      if (below) {
        // The picture in the middle of what the pad leaves; the pad in the
        // middle of its own band, within reach of the thumbs.
        const padHeight = Math.max(padNeeds, (viewHeight - pictureHeight) / 2);
        areaHeight = viewHeight - padHeight;
        lift = Math.max(lift, (padHeight - button * 3) / 2);
      }
      pad.style.setProperty('--pad-lift', `${lift}px`);
    }
    const deviceWidth = Math.floor(viewWidth * dpr);
    const deviceHeight = Math.floor(areaHeight * dpr);
    const fit = Math.min(deviceWidth / WIDTH, deviceHeight / HEIGHT);
    const width = Math.max(1, Math.round(WIDTH * fit));
    const height = Math.max(1, Math.round(HEIGHT * fit));
    screen.setSize(width, height);
    canvas.style.width = `${width / dpr}px`;
    canvas.style.height = `${height / dpr}px`;
    canvas.style.left = `${(viewWidth - width / dpr) / 2}px`;
    canvas.style.top = `${(areaHeight - height / dpr) / 2}px`;
  }

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  // A change of pixel ratio (a zoom, another screen) is not always a resize.
  function watchPixelRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      layout();
      watchPixelRatio();
    }, { once: true });
  }
  watchPixelRatio();
  layout();
  return layout;
}

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }
}
