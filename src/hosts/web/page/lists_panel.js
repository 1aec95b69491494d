// The Eigen lijst panel: a list of one's own opened from a file, the list
// this visit plays, and the ways to pass it on or stop with it.
import { $, element, panelSwitch } from "./dom.js";
import { playList, plainAddress } from "./links.js";
import { checkList, onProgram, regionLabel } from "./program.js";
import { downloadPage, shareLink } from "./sharing.js";
import { store, stored } from "./storage.js";

// Where a list's places are asked, from the main menu.
export function regionHint(key) {
  return key === "1" ? "Kies in het hoofdmenu 1." : `Kies in het hoofdmenu ${key} en daarna 2 - Steden.`;
}

// The reader's message as a sentence.
export function problemText(text) {
  return text ? text.charAt(0).toUpperCase() + text.slice(1) : "";
}

// `editor` opens the list editor on a list, or on the draft with null.
export function startListsPanel(window, editor) {
  let inUse = null; // the list this visit plays: { list, bytes, name }

  function showProblem(text) {
    $("list-problem").hidden = !text;
    $("list-problem").textContent = problemText(text);
  }

  $("list-open").addEventListener("click", () => $("list-file").click());
  $("list-file").addEventListener("change", async () => {
    const file = $("list-file").files[0];
    $("list-file").value = "";
    if (!file) return;
    showProblem("");
    if (file.size > 1 << 20) {
      showProblem(`${file.name} is veel groter dan een lijst.`);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    onProgram(() => {
      const checked = checkList(bytes, file.name);
      if (!checked.ok) showProblem(checked.message);
      else playList(window, bytes, file.name);
    });
  });

  function showInUse() {
    $("list-in-use").hidden = !inUse;
    $("list-intro").hidden = !!inUse;
    $("list-note").hidden = !inUse;
    if (!inUse) return;
    const list = inUse.list;
    // Beside the picture as well, where the pupil who opened the link sees it.
    $("list-note").replaceChildren("Je speelt met de lijst ", element("strong", { textContent: list.file }), ". " +
      regionHint(list.region));
    $("list-in-use-text").replaceChildren("De quiz speelt nu met de lijst ",
      element("strong", { textContent: list.file }),
      `: „${list.question}”, ${list.places.length} plaatsen op de kaart van ${regionLabel(list.region)}. ` +
      regionHint(list.region));
  }
  $("list-edit").addEventListener("click", () => editor.open(inUse.list));
  $("list-link").addEventListener("click", () => shareLink(inUse.bytes, inUse.name));
  $("list-page").addEventListener("click", () => downloadPage(inUse.bytes, inUse.name));
  $("list-stop").addEventListener("click", () => {
    // An empty list in the address also stands over one inside the page.
    window.history.replaceState(null, "", plainAddress(window.location.href) + ($("zarv-list") ? "#lijst=" : ""));
    window.location.reload();
  });
  $("list-new").addEventListener("click", () => editor.open(null));
  panelSwitch("lists-switch", "lists", stored, store);

  return {
    // The program plays `list` (as its reader read it), from these bytes.
    inUse(list, bytes, name) {
      inUse = { list, bytes, name };
      showInUse();
    },
  };
}
