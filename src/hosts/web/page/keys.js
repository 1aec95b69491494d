// The keys and taps that the page queues for the program. The program
// decides what a key means (hosts/web/web_host.cpp): the page hands over the
// browser's key names and the touch pad's key tokens as they come, each as
// an entry of the contract's keys message (contract.js).
import { keyEntry } from "./contract.js";
import { pcPixel } from "./pointing.js";

// What a key press is for the program: its entry, or null when the page
// leaves it alone; and whether the browser's own use of it is kept from it
// (the keys the program claims, without Ctrl).
export function keyPress(event, claimed) {
  if (event.altKey || event.metaKey || event.isComposing) return { entry: null, claim: false };
  // Enter and Space on a focused button are the button's own.
  if (event.target.closest("button, a") && (event.key === "Enter" || event.key === " ")) {
    return { entry: null, claim: false };
  }
  const claim = !event.ctrlKey && claimed.has(event.key);
  // A held key counts once: the browser's repeats are not passed on.
  if (event.repeat) return { entry: null, claim };
  return { entry: keyEntry(event.ctrlKey ? "ctrl" : "key", event.key), claim };
}

// Starts taking keys from `document`, taps from the touch pad `pad` and
// from the picture `picture`. `askBeforeEsc(send)`, where given, may keep
// the pad's Esc back until the player confirms it (stop_question.js).
export function startKeys(document, pad, picture, askBeforeEsc = () => false) {
  const queue = [];
  let claimed = new Set();
  let stopped = false;
  document.addEventListener("keydown", event => {
    if (stopped) return;
    const { entry, claim } = keyPress(event, claimed);
    if (claim) event.preventDefault();
    if (entry) queue.push(entry);
  });
  // A tap leaves the focus where it was, so that a keyboard goes on working.
  pad.addEventListener("pointerdown", event => event.preventDefault());
  pad.addEventListener("click", event => {
    const button = event.target.closest("button[data-key]");
    if (!button || stopped) return;
    const entry = keyEntry("tap", button.dataset.key);
    if (button.dataset.key === "Esc" && askBeforeEsc(() => queue.push(entry))) return;
    queue.push(entry);
  });
  // A tap on the picture points there in a pointing question; elsewhere the
  // program takes it as "Verder": any key.
  picture.addEventListener("click", event => {
    if (stopped) return;
    const at = pcPixel(picture.getBoundingClientRect(), event.clientX, event.clientY);
    queue.push(keyEntry("point", `${at.x},${at.y}`));
  });
  return {
    take: () => queue.shift(),
    drop: () => {
      queue.length = 0;
    },
    // The program's claimed keys, by the browser's key names.
    claim: names => {
      claimed = new Set(names);
    },
    // The page cannot play: no key is taken from now on.
    stop: () => {
      stopped = true;
    },
  };
}
