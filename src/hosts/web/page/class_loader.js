// The Klasoverzicht's switch, in the Resultaten panel; the panel's code is
// loaded with the teacher's part beside the page when the panel is first
// shown, so that a pupil's visit does not download it.
import { $, panelSwitch } from "./dom.js";
import { editorPart, partFile } from "./editor_loader.js";
import { store, stored } from "./storage.js";

export function lazyClassPanel(window) {
  let started = false;
  function start() {
    if (started || $("klas").hidden) return;
    started = true;
    editorPart(window.document).then(part => part.startClassPanel(window), error => {
      console.warn(error);
      started = false;
      $("klas-problem").hidden = false;
      $("klas-problem").textContent = `Het klasoverzicht staat in het bestand ${partFile}, naast deze pagina, en ` +
        "dat kon niet geladen worden. Zet de hele map van de quiz bij elkaar.";
    });
  }
  panelSwitch("klas-switch", "klas", stored, store);
  $("klas-switch").addEventListener("click", start);
  start();
}
