// The quizzes played in this browser, as the program reports them
// (hosts/web/page_results.cpp), kept in this browser's storage only: the
// results file's header, and each quiz with its rows.
import { store, stored } from "./storage.js";

// A school year of quizzes; the oldest go first.
const mostQuizzes = 1000;

let current = null; // the quiz under way in this page, as it is stored
let header = ""; // the results file's header, as the program gave it
// This visit's quizzes, kept here whatever the storage keeps: a full
// storage loses none of them, and the panel and the export still have them.
const visit = [];
let dropped = 0; // stored quizzes of earlier visits dropped to make room
let saved = () => {}; // told of the results after each change

export function onSaved(listener) {
  saved = listener;
}

export function currentQuiz() {
  return current;
}

// How many quizzes of earlier visits were given up this visit to make room.
export function droppedQuizzes() {
  return dropped;
}

const isObject = value => typeof value === "object" && value !== null && !Array.isArray(value);
const isTextOrMissing = value => value === undefined || typeof value === "string";

// A stored quiz of the shape the page writes; anything else (another
// version's, a hand-edited one) is passed over, and the rest still count.
function wellFormed(quiz) {
  return isObject(quiz) && typeof quiz.id === "string" && Array.isArray(quiz.rows) && isTextOrMissing(quiz.csv) &&
         quiz.rows.every(row => isObject(row) && isTextOrMissing(row.csv));
}

function storedResults() {
  try {
    const results = JSON.parse(stored("resultaten"));
    if (isObject(results) && Array.isArray(results.quizzes)) {
      return { header: typeof results.header === "string" ? results.header : "",
               quizzes: results.quizzes.filter(wellFormed) };
    }
  } catch (error) {
    // Unreadable: start again.
  }
  return { header: "", quizzes: [] };
}

function putQuiz(quizzes, quiz) {
  const at = quizzes.findIndex(other => other.id === quiz.id);
  if (at >= 0) quizzes[at] = quiz;
  else quizzes.push(quiz);
}

// The stored quizzes (another tab may have added its own) with this visit's.
export function savedResults() {
  const results = storedResults();
  for (const quiz of visit) putQuiz(results.quizzes, quiz);
  results.header = results.header || header;
  return results;
}

// Keeps the quiz under way. When the storage is full, the oldest quizzes of
// earlier visits make room, one by one; whether the storage kept the
// results goes to the listener too.
function saveCurrent() {
  if (current) {
    header = current.header;
    const kept = Object.assign({}, current);
    delete kept.header;
    putQuiz(visit, kept);
  }
  const results = savedResults();
  results.quizzes.splice(0, Math.max(0, results.quizzes.length - mostQuizzes));
  let kept = store("resultaten", JSON.stringify(results));
  const ours = new Set(visit.map(quiz => quiz.id));
  while (!kept) {
    const oldest = results.quizzes.findIndex(quiz => !ours.has(quiz.id));
    if (oldest < 0) break;
    results.quizzes.splice(oldest, 1);
    dropped += 1;
    kept = store("resultaten", JSON.stringify(results));
  }
  saved(results, kept);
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
  header = "";
  visit.length = 0;
  dropped = 0;
  store("resultaten", null);
}

// The same table as a results file: the header, then every row.
export function resultsCsv(results = savedResults()) {
  const rows = results.quizzes.map(quiz => quiz.csv !== undefined ? quiz.csv : quiz.rows.map(row => row.csv).join(""));
  return (results.header || "") + rows.join("");
}
