// The quizzes played in this browser, as the program reports them
// (hosts/web/page_results.cpp), kept in this browser's storage only: the
// results file's header, and each quiz with its rows.
import { store, stored } from "./storage.js";

// A school year of quizzes; the oldest go first.
const mostQuizzes = 1000;

let current = null; // the quiz under way in this page, as it is stored
let saved = () => {}; // told of the stored results after each change

export function onSaved(listener) {
  saved = listener;
}

export function currentQuiz() {
  return current;
}

export function savedResults() {
  try {
    const results = JSON.parse(stored("resultaten"));
    if (results && Array.isArray(results.quizzes)) return results;
  } catch (error) {
    // Unreadable: start again.
  }
  return { header: "", quizzes: [] };
}

// Keeps the quiz under way (read again first: another tab may have added
// its own). Whether the storage kept it goes to the listener too.
function saveCurrent() {
  const results = savedResults();
  if (current) {
    results.header = current.header;
    const at = results.quizzes.findIndex(quiz => quiz.id === current.id);
    const kept = Object.assign({}, current);
    delete kept.header;
    if (at >= 0) results.quizzes[at] = kept;
    else results.quizzes.push(kept);
    results.quizzes.splice(0, Math.max(0, results.quizzes.length - mostQuizzes));
  }
  saved(results, store("resultaten", JSON.stringify(results)));
}

export function quizStarted(start) {
  current = Object.assign({ id: Date.now().toString(36) + Math.random().toString(36).slice(2, 8), ending: null,
                            rows: [] }, start);
  saveCurrent();
}

export function questionAnswered(answer) {
  if (!current) return;
  current.rows.push(answer);
  saveCurrent();
}

// The quiz's rows are kept whole, as the results file has them, in place of
// each answer's row as it would stand if the page closed.
export function quizEnded(end) {
  if (!current) return;
  current.ending = end.ending;
  current.csv = end.csv;
  for (const row of current.rows) delete row.csv;
  saveCurrent();
  current = null;
}

export function clearResults() {
  current = null;
  store("resultaten", null);
}

// The same table as a results file: the header, then every row.
export function resultsCsv(results = savedResults()) {
  const rows = results.quizzes.map(quiz => quiz.csv !== undefined ? quiz.csv : quiz.rows.map(row => row.csv).join(""));
  return (results.header || "") + rows.join("");
}
