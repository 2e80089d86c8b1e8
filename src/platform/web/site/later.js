// Work put off till the page is idle, done in the order it was asked for:
// at least one piece each time, and more while the idle time lasts. Where
// the browser has no idle callback (Safari), on the next task.
const idle = window.requestIdleCallback || ((work) => setTimeout(() => work(null), 0));

// A function that puts work() off till then.
export function makeLater() {
  const queue = [];
  function run(deadline) {
    do {
      queue.shift()();
    } while (queue.length > 0 && deadline !== null && deadline.timeRemaining() > 4);
    if (queue.length > 0) idle(run);
  }
  return (work) => {
    queue.push(work);
    if (queue.length === 1) idle(run);
  };
}
