// Esc on the touch pad ends a quiz under way only when the pupil says so: a
// mis-tap beside the answers must not throw a quiz away. The keyboard's Esc
// is left as it is.

// Starts the question beside the pad; `underWay()` says whether a quiz runs.
// Returns `ask(stop)`: true when it asks first (and calls `stop` on "Ja"),
// false when Esc may go at once.
export function startStopQuestion(document, underWay) {
  const question = document.getElementById("stop-question");
  const pad = document.getElementById("pad");
  let stop = null;
  function close() {
    question.hidden = true;
    stop = null;
  }
  // Taps leave the focus where it was, as on the pad.
  question.addEventListener("pointerdown", event => event.preventDefault());
  document.getElementById("stop-yes").addEventListener("click", () => {
    const then = stop;
    close();
    if (then) then();
  });
  document.getElementById("stop-no").addEventListener("click", close);
  // Any other key of the pad: the pupil plays on.
  pad.addEventListener("click", event => {
    const button = event.target.closest("button[data-key]");
    if (button && button.dataset.key !== "Esc") close();
  });
  return stopNow => {
    if (!underWay()) return false;
    stop = stopNow;
    question.hidden = false;
    return true;
  };
}
