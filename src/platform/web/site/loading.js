// The loading screen: the game's name and version (index.html's), a bar and
// the percentage, over the picture's place. Shown from the page's first
// paint until the title's files are in, and again whenever the game waits
// for a file the player has outrun the network to.
export function makeLoading(element) {
  const bar = element.querySelector('.bar > div');
  const percent = element.querySelector('.percent');
  let shown = -1;
  return {
    show(on) {
      element.hidden = !on;
    },
    // value: 0 to 100.
    set(value) {
      if (value === shown) return;
      shown = value;
      bar.style.width = `${value}%`;
      percent.textContent = `${value}%`;
      element.setAttribute('aria-valuenow', String(value));
    },
  };
}
