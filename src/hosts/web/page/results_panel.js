// The Resultaten panel: the quizzes played in this browser, newest first,
// each with every question, right or wrong; saved as the results file, or
// printed.
import { $, download, element, fileName, panelSwitch } from "./dom.js";
import { clearResults, currentQuiz, droppedQuizzes, onSaved, resultsCsv, savedResults } from "./results_store.js";
import { store, stored } from "./storage.js";

// "2024-03-05 09:30:00" as a Dutch reader writes it: 5-3-2024 09:30.
export function shownTime(dateTime) {
  const parts = /^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d)/.exec(dateTime);
  return parts ? `${Number(parts[3])}-${Number(parts[2])}-${parts[1]} ${parts[4]}:${parts[5]}` : dateTime;
}

export function shownKind(quiz) {
  return quiz.kind === "eigen lijst" ? `eigen lijst ${quiz.file} (${quiz.question})` : quiz.kind;
}

// How the quiz ended, if not as it should; one without an ending is under
// way in this page, or was cut short by the page closing.
export function shownEnding(quiz, current) {
  if (quiz.ending) return quiz.ending === "afgemaakt" ? "" : quiz.ending;
  return current && quiz.id === current.id ? "bezig" : "onderbroken";
}

// A question as the panel lists it: the place, goed or fout, and for a wrong
// answer what was chosen or pointed at.
export function answerLine(row, pointing) {
  if (row.right) return "goed";
  if (!row.answer) return pointing ? "fout (daar ligt niets)" : "fout";
  return `fout (${pointing ? "aangewezen" : "gekozen"}: ${row.answer})`;
}

// What the panel says of one quiz: its heading, its score, and the places
// answered wrong with the answer chosen.
export function quizSummary(quiz, current) {
  const right = quiz.rows.filter(row => row.right).length;
  const wrong = quiz.rows.length - right;
  const ending = shownEnding(quiz, current);
  return {
    head: ` · ${shownKind(quiz)} · ${shownTime(quiz.dateTime)}`,
    score: `${right} goed, ${wrong} fout van ${quiz.count}${ending ? " · " + ending : ""}`,
    wrong: quiz.rows.filter(row => !row.right),
  };
}

export function startResultsPanel(window) {
  const list = $("results-list");
  const name = $("results-name");

  function showResults(results = savedResults()) {
    const items = results.quizzes.slice().reverse().map(quiz => {
      const summary = quizSummary(quiz, currentQuiz());
      const item = element("li", { className: "quiz" },
        element("p", { className: "quiz-head" }, element("strong", { textContent: quiz.region }), summary.head),
        element("p", { className: "quiz-score", textContent: summary.score }));
      // Every question in the order asked, as a teacher goes through a test.
      if (quiz.rows.length > 0) {
        item.append(element("ol", { className: "answers" }, ...quiz.rows.map(row => {
          const line = element("li", { className: row.right ? "goed" : "fout" },
                               element("strong", { textContent: row.place }), " " + answerLine(row, quiz.pointing));
          line.dataset.place = row.place;
          line.dataset.answer = row.answer;
          line.dataset.right = String(row.right);
          return line;
        })));
      }
      return item;
    });
    list.replaceChildren(...items);
    $("results-empty").hidden = items.length > 0;
    $("results-csv").disabled = !results.header;
    $("results-print-name").textContent = name.value ? "Naam: " + name.value : "";
  }

  onSaved((results, kept) => {
    $("results-unsaved").hidden = kept;
    const dropped = droppedQuizzes();
    $("results-dropped").hidden = dropped === 0;
    $("results-dropped").textContent = `De opslag van deze browser is vol: ${dropped === 1 ? "de oudste quiz is"
      : `de ${dropped} oudste quizzen zijn`} gewist om ruimte te maken.`;
    showResults(results);
  });
  name.value = stored("naam") || "";
  name.addEventListener("input", () => {
    store("naam", name.value || null);
    showResults();
  });
  window.addEventListener("storage", event => {
    if (event.key === "zarv-resultaten") showResults();
  });
  $("results-csv").addEventListener("click", () => {
    const day = new Date().toISOString().slice(0, 10);
    const who = fileName(name.value, "");
    download(new TextEncoder().encode(resultsCsv()), `resultaten${who ? "-" + who : ""}-${day}.csv`, "text/csv");
  });
  $("results-print").addEventListener("click", () => window.print());
  $("results-clear").addEventListener("click", () => {
    if (!window.confirm("Alle resultaten op dit apparaat wissen?")) return;
    clearResults();
    showResults();
  });
  panelSwitch("results-switch", "results", stored, store);
  showResults();
}
