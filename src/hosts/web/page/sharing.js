// A list passed on: as a link to this page with the list in its address,
// or as a copy of this page with the list inside.
import { $, download, element, fileName } from "./dom.js";
import { editorPart } from "./editor_loader.js";
import { base64url, listLink } from "./links.js";

// This page as it came, up to the page's script: the start of a copy of the
// page with a list inside. What follows the script (the program, its data)
// is taken when the copy is made.
let pristine = null;
let pageScript = null;

export function keepPristinePage(page, script) {
  pristine = page;
  pageScript = script;
}

function showLinkBox(link, note) {
  $("link-box").hidden = false;
  $("link-text").value = link;
  $("link-note").textContent = note;
  $("link-text").select();
  $("link-box").scrollIntoView({ block: "nearest" });
}

export function shareLink(bytes, name) {
  // As the teacher has set the page: with Contrast and Aanwijzen, if they are on.
  const on = id => $(id).getAttribute("aria-pressed") === "true";
  const link = listLink(location.href, bytes, name, on("contrast-switch"),
                       on("mode-switch") ? "aanwijzen" : null);
  const use = location.protocol === "file:" ? "Deze link werkt alleen op deze computer: zet de pagina op de " +
    "website van de school en maak daar de link." : "Wie de link opent, speelt meteen met de lijst.";
  showLinkBox(link, "Kopieer de link uit het vak. " + use);
  // Where the browser lets the page, the link is copied as well.
  if (navigator.clipboard) {
    navigator.clipboard.writeText(link).then(() => showLinkBox(link, "De link is gekopieerd. " + use),
                                             () => {});
  }
}

// A copy of this page with the list inside.
function pageCopy(bytes, name) {
  const copy = pristine.cloneNode(true);
  const path = [];
  for (let node = pageScript; node !== document.documentElement; node = node.parentNode) {
    path.unshift([...node.parentNode.childNodes].indexOf(node));
  }
  let live = document.documentElement;
  let copied = copy;
  for (const index of path) {
    const liveChild = live.childNodes[index];
    for (let next = liveChild.nextSibling; next; next = next.nextSibling) copied.append(next.cloneNode(true));
    live = liveChild;
    copied = copied.childNodes[index];
  }
  for (const old of copy.querySelectorAll("#zarv-list")) old.remove();
  const list = element("script", { type: "text/plain", id: "zarv-list", textContent: base64url(bytes) });
  list.dataset.name = name;
  copied.before(list, "\n");
  return "<!doctype html>\n" + copy.outerHTML;
}

// With the list editor's part in it where it can be had (editor_loader.js),
// so that the copy needs no file beside it.
export async function downloadPage(bytes, name) {
  await editorPart(document).catch(error => console.warn(error));
  const page = pageCopy(bytes, name);
  const pageName = "zarv-quiz-" + fileName(name.replace(/\.txt$/i, ""), "lijst") + ".html";
  download(new TextEncoder().encode(page), pageName, "text/html");
}
