// The list editor, loaded when the teacher first opens it: its code and the
// gazetteer stand in a file beside the page (editor_part.js), so that a
// pupil's first visit downloads neither. A copy of the page made after that
// (Download als pagina) holds them itself.
import { $ } from "./dom.js";

export const partFile = "editor.js";
let loading = null;

// The editor's part: from the page itself where it is there, else from its file.
export function editorPart(document) {
  if (globalThis.zarvEditorPart) return Promise.resolve(globalThis.zarvEditorPart);
  if (!loading) {
    loading = new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = partFile;
      script.addEventListener("load", () => {
        script.remove();
        if (globalThis.zarvEditorPart) resolve(globalThis.zarvEditorPart);
        else reject(new Error(partFile + " holds no editor"));
      });
      script.addEventListener("error", () => {
        script.remove();
        loading = null;
        reject(new Error(partFile + " could not be loaded"));
      });
      document.head.append(script);
    });
  }
  return loading;
}

// The editor as the lists panel opens it (`open(list)`), started when first opened.
export function lazyEditor(window, page) {
  let editor = null;
  return {
    open(list) {
      editorPart(window.document).then(part => {
        if (!editor) editor = part.startEditor(window, page);
        editor.open(list);
      }, error => {
        console.warn(error);
        $("list-problem").hidden = false;
        $("list-problem").textContent = `De lijstmaker staat in het bestand ${partFile}, naast deze pagina, en dat ` +
          "kon niet geladen worden. Zet de hele map van de quiz bij elkaar.";
      });
    },
  };
}
