// Aanwijzen: the switch that makes each quiz from the next one on ask "Waar
// ligt ...?" (remembered; a link's mode=aanwijzen turns it on for that
// visit), and where a tap on the picture lands on the PC's screen.
import { screen as size } from "./facts.js";
import { remember, remembered } from "./storage.js";

// The PC's pixel under the point (clientX, clientY) of a picture shown in
// `box` (its CSS rectangle, as getBoundingClientRect gives it), at any scale.
export function pcPixel(box, clientX, clientY) {
  const along = (from, length, count) => Math.min(count - 1, Math.max(0, Math.floor(from * count / length)));
  return { x: along(clientX - box.left, box.width, size.width), y: along(clientY - box.top, box.height, size.height) };
}

// Whether the page's address asks for pointing (?mode=aanwijzen).
export function linkedMode(search) {
  return new URLSearchParams(search).get("mode");
}

export function startModeSwitch(document, window) {
  const button = document.getElementById("mode-switch");
  let pointing = false;
  function set(on) {
    pointing = on;
    button.setAttribute("aria-pressed", String(on));
  }
  button.addEventListener("click", () => {
    set(!pointing);
    remember("aanwijzen", pointing);
  });
  return {
    pointing: () => pointing,
    // As the link asks, else as remembered.
    restore() {
      const linked = linkedMode(window.location.search);
      set(linked === "aanwijzen" || (linked !== "kiezen" && remembered("aanwijzen", false)));
    },
  };
}
