// The page's own switches beside the picture: the touch pad shown or not,
// and the lighter blue of the contrast palette; each remembered.
import { remember, remembered } from "./storage.js";

export function startSwitches(document, window) {
  const pad = document.getElementById("pad");
  const padSwitch = document.getElementById("pad-switch");
  const contrastSwitch = document.getElementById("contrast-switch");
  const touch = window.navigator.maxTouchPoints > 0 || window.matchMedia("(any-pointer: coarse)").matches;
  let padShown = false;
  function showPad(on) {
    padShown = on;
    pad.hidden = !on;
    padSwitch.setAttribute("aria-pressed", String(on));
  }
  padSwitch.addEventListener("click", () => {
    showPad(!padShown);
    remember("pad", padShown);
  });
  let contrast = false;
  function setContrast(on) {
    contrast = on;
    contrastSwitch.setAttribute("aria-pressed", String(on));
  }
  contrastSwitch.addEventListener("click", () => {
    setContrast(!contrast);
    remember("contrast", contrast);
  });
  return {
    contrast: () => contrast,
    setContrast,
    // As remembered, or the pad where the screen is touched.
    restore() {
      showPad(remembered("pad", touch));
      setContrast(remembered("contrast", false));
    },
  };
}
