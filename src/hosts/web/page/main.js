// The page's script: the page's half of the browser host and the teacher's
// panels, started as the page is read, before the program.
import { teller } from "./contract.js";
import { keepPristinePage } from "./sharing.js";
import { startPage } from "./page.js";
import { startTeacher } from "./teacher.js";

// Taken first, before anything changes the page.
keepPristinePage(document.documentElement.cloneNode(true), document.currentScript);
const page = startPage(document, window);
const teacher = startTeacher(window, page);
// What the program calls (its EM_JS functions), and the page build's call
// once the module has been read (tools/web/make_page.py).
globalThis.zarvPage = {
  codeArrived: page.codeArrived,
  ...page.requests,
  pendingList: teacher.pendingList,
  tell: teller({ ...page.messages, ...teacher.messages }),
};
// emscripten's code (which follows) takes its settings from here.
globalThis.Module = {
  instantiateWasm(imports, done) {
    page.instantiate(imports, done);
    return {};
  },
  print: text => console.log(text),
  printErr: text => console.warn(text),
};
