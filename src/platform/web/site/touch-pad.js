// The on-screen pad for touch screens: directions, A, B and the menu button,
// feeding the game's pad bits (src/platform/keys.h), so the game sees a
// pad. Shown from the first touch, hidden again when a game pad is plugged
// in. A finger may slide from one button to the next; a tap shorter than a
// frame still counts for one frame.
const PAD_BITS = { down: 0x01, left: 0x02, right: 0x04, up: 0x08, a: 0x20, b: 0x40, menu: 0x40 };

function padsPlugged() {
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  return Array.from(pads || []).some((pad) => pad && pad.connected);
}

// stage: the element the fingers touch; pad: #touch-pad; onShown(shown) is
// called when the pad appears or goes (the page lays itself out again).
export function makeTouchPad(stage, pad, onShown) {
  const touches = new Map();  // pointerId -> the button under that finger
  let tapped = 0;             // bits pressed since the last frame
  let shown = false;

  const bit = (button) => PAD_BITS[button.dataset.pad] || 0;

  function buttonAt(x, y) {
    const target = document.elementFromPoint(x, y);
    return target && target.closest ? target.closest('#touch-pad [data-pad]') : null;
  }

  function showPressed() {
    const down = new Set(touches.values());
    for (const button of pad.querySelectorAll('[data-pad]')) button.classList.toggle('down', down.has(button));
  }

  function show(on) {
    if (on === shown) return;
    shown = on;
    pad.hidden = !on;
    if (!on) touches.clear();
    onShown(on);
  }

  stage.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch' && !padsPlugged()) show(true);
    const button = buttonAt(event.clientX, event.clientY);
    if (!button) return;
    event.preventDefault();
    touches.set(event.pointerId, button);
    tapped |= bit(button);
    showPressed();
  }, { passive: false });
  stage.addEventListener('pointermove', (event) => {
    if (!touches.has(event.pointerId)) return;
    const button = buttonAt(event.clientX, event.clientY);
    if (button) {
      if (button !== touches.get(event.pointerId)) tapped |= bit(button);
      touches.set(event.pointerId, button);
    } else {
      touches.delete(event.pointerId);
    }
    showPressed();
  });
  for (const type of ['pointerup', 'pointercancel']) {
    stage.addEventListener(type, (event) => {
      touches.delete(event.pointerId);
      showPressed();
    });
  }
  pad.addEventListener('contextmenu', (event) => event.preventDefault());
  window.addEventListener('gamepadconnected', () => show(false));
  // Fingers lifted while the page was away never say so.
  window.addEventListener('blur', () => {
    touches.clear();
    showPressed();
  });

  return {
    // The bits held now and tapped since the last call; once a frame.
    bits() {
      let bits = tapped;
      for (const button of touches.values()) bits |= bit(button);
      tapped = 0;
      return bits;
    },
    shown: () => shown,
  };
}
