// The teacher's half of the page, beside the picture: the Resultaten panel,
// fed by the program as a quiz runs and kept in this browser's storage only;
// and Eigen lijst: a list of one's own from a file, from the address after
// #lijst= or from inside the page, and an editor to make one. Lists are read
// by the program's own list reader (page_lists.h), so the page accepts
// exactly what --list accepts. The Klasoverzicht reads the class's results
// files, in this page only (class_loader.js). The program asks for its
// pending list and tells it its `messages` (contract.js).
import { lazyClassPanel } from "./class_loader.js";
import { pendingList } from "./contract.js";
import { $ } from "./dom.js";
import { lazyEditor } from "./editor_loader.js";
import { fromBase64url, hashList, listName, playList, restartOnNewAddress } from "./links.js";
import { startListsPanel } from "./lists_panel.js";
import { startPractice } from "./practice.js";
import { programStarted } from "./program.js";
import { currentQuiz, questionAnswered, quizEnded, quizStarted } from "./results_store.js";
import { startResultsPanel } from "./results_panel.js";

// The list this visit plays: from the address, else from inside the page.
export function listSource(hash, inside) {
  const linked = hashList(hash);
  if (linked) {
    if (linked.text === "") return null;
    const bytes = fromBase64url(linked.text);
    return bytes ? { bytes, name: listName(linked.name) } : { broken: true };
  }
  if (inside) {
    const bytes = fromBase64url(inside.textContent);
    return bytes ? { bytes, name: listName(inside.dataset.name) } : { broken: true };
  }
  return null;
}

export function startTeacher(window, page) {
  // Texts that the user's keys type go to the field, not to the quiz.
  for (const id of ["results", "klas", "lists"]) {
    $(id).addEventListener("keydown", event => {
      if (event.target.closest("input, select, textarea")) event.stopPropagation();
    });
  }
  restartOnNewAddress(window);
  startResultsPanel(window);
  lazyClassPanel(window);
  const lists = startListsPanel(window, lazyEditor(window, page));
  const practice = startPractice(window.document, (bytes, name, mode) => playList(window, bytes, name, mode));

  let pending; // undefined until the program asks
  return {
    // Asked as the program starts: the list this visit plays, if any, the
    // same every time. From then on the page may call the program (once
    // this call has returned).
    pendingList() {
      if (pending === undefined) {
        programStarted();
        pending = pendingList(listSource(window.location.hash, $("zarv-list")));
      }
      return pending;
    },
    messages: {
      listInUse: list => lists.inUse(list, pending.bytes, pending.name),
      quizStarted(start) {
        practice.offerFor(null);
        quizStarted(start);
      },
      questionAnswered,
      quizEnded(end) {
        const quiz = currentQuiz();
        quizEnded(end);
        practice.offerFor(quiz);
      },
    },
  };
}
