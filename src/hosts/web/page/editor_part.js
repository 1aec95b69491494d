// The list editor's part of the page: a file of its own beside index.html
// (editor.js, written by the page build, tools/web/make_page.py), which the
// page loads when the teacher first opens the editor (editor_loader.js). It
// holds the editor and its gazetteer, which a pupil's visit does not need.
// The build wraps this module in the function zarvEditorPart, with the
// gazetteer packed in zarvGazetteer.
/* global zarvEditorPart, zarvGazetteer */
import { startClassPanel } from "./class_panel.js";
import { startEditor } from "./editor.js";

// The Klasoverzicht comes along: a teacher's tool too.
globalThis.zarvEditorPart = { startEditor, startClassPanel };
// Put into the page, so that a copy of the page made from now on (Download
// als pagina) holds the editor and the gazetteer itself.
if (!document.getElementById("zarv-gazetteer")) {
  const places = document.createElement("script");
  places.type = "application/octet-stream";
  places.id = "zarv-gazetteer";
  places.textContent = zarvGazetteer;
  document.body.append(places);
}
if (!document.getElementById("zarv-editor-part")) {
  // Run as it is put in, it finds the editor registered and does nothing.
  const part = document.createElement("script");
  part.id = "zarv-editor-part";
  part.textContent = `(${zarvEditorPart})();`;
  document.body.append(part);
}
