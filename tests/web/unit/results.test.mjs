import assert from "node:assert/strict";
import { beforeEach, test } from "node:test";
import { answerLine, quizSummary, shownEnding, shownKind, shownTime }
  from "../../../src/hosts/web/page/results_panel.js";
import { clearResults, currentQuiz, droppedQuizzes, onSaved, questionAnswered, quizEnded, quizStarted, resultsCsv,
         savedResults } from "../../../src/hosts/web/page/results_store.js";
import { stored, useStorage } from "../../../src/hosts/web/page/storage.js";
import { FakeStorage } from "./fakes.mjs";

const HEADER = "datum;tijd;kaart\r\n";
const start = { header: HEADER, dateTime: "2024-03-05 09:07:00", region: "ZUID-AMERIKA", kind: "landen",
                file: "", question: "", count: 13 };
const answer = (number, right) => ({ number, place: "Peru", answer: right ? "" : "Chili", right,
                                     csv: `row ${number}\r\n` });

let storage;
let told;
beforeEach(() => {
  storage = new FakeStorage();
  useStorage(storage);
  clearResults();
  told = [];
  onSaved((results, kept) => told.push({ results, kept }));
});

test("dates as a Dutch reader writes them: day, month, year", () => {
  const cases = [["2024-03-05 09:07:00", "5-3-2024 09:07"], ["2024-12-31 23:59:59", "31-12-2024 23:59"],
                 ["2025-01-10 00:00", "10-1-2025 00:00"], ["gisteren", "gisteren"]];
  for (const [dateTime, shown] of cases) assert.equal(shownTime(dateTime), shown, dateTime);
});

test("a quiz's kind and ending as the panel shows them", () => {
  assert.equal(shownKind({ kind: "landen" }), "landen");
  assert.equal(shownKind({ kind: "eigen lijst", file: "wadden.txt", question: "Welk eiland is dit ?" }),
               "eigen lijst wadden.txt (Welk eiland is dit ?)");
  const current = { id: "b" };
  assert.equal(shownEnding({ id: "a", ending: "afgemaakt" }, current), "");
  assert.equal(shownEnding({ id: "a", ending: "met Esc gestopt" }, current), "met Esc gestopt");
  assert.equal(shownEnding({ id: "b", ending: null }, current), "bezig");
  assert.equal(shownEnding({ id: "a", ending: null }, current), "onderbroken");
  assert.equal(shownEnding({ id: "a", ending: null }, null), "onderbroken");
});

test("a quiz under way is stored without an ending, and shows as under way, then as cut short", () => {
  quizStarted(start);
  questionAnswered(answer(1, true));
  const [quiz] = JSON.parse(stored("resultaten")).quizzes;
  assert.equal(quiz.ending, null);
  assert.equal("header" in quiz, false); // once, for all quizzes
  assert.equal(quizSummary(quiz, currentQuiz()).score, "1 goed, 0 fout van 13 · bezig");
  assert.equal(quizSummary(quiz, null).score, "1 goed, 0 fout van 13 · onderbroken");
  assert.equal(told.length, 2);
  assert.equal(told[1].kept, true);
});

test("an ended quiz keeps its ending and the results file's rows, in place of each answer's", () => {
  quizStarted(start);
  questionAnswered(answer(1, true));
  questionAnswered(answer(2, false));
  quizEnded({ ending: "afgemaakt", csv: "row 1 done\r\nrow 2 done\r\n" });
  assert.equal(currentQuiz(), null);
  const results = savedResults();
  assert.equal(results.header, HEADER);
  const [quiz] = results.quizzes;
  assert.equal(quiz.ending, "afgemaakt");
  assert.deepEqual(quiz.rows.map(row => "csv" in row), [false, false]);
  const summary = quizSummary(quiz, null);
  assert.equal(summary.head, " · landen · 5-3-2024 09:07");
  assert.equal(summary.score, "1 goed, 1 fout van 13");
  assert.deepEqual(summary.wrong.map(row => row.answer), ["Chili"]);
  assert.equal(resultsCsv(), HEADER + "row 1 done\r\nrow 2 done\r\n");
});

test("the results file holds the rows of a quiz cut short as they stood", () => {
  quizStarted(start);
  questionAnswered(answer(1, true));
  quizStarted({ ...start, dateTime: "2024-03-05 09:20:00" });
  questionAnswered(answer(1, false));
  assert.equal(resultsCsv(), HEADER + "row 1\r\nrow 1\r\n");
  assert.equal(savedResults().quizzes.length, 2);
});

test("answers and ends without a quiz under way change nothing", () => {
  questionAnswered(answer(1, true));
  quizEnded({ ending: "afgemaakt", csv: "" });
  assert.equal(stored("resultaten"), null);
  assert.deepEqual(told, []);
});

test("unreadable stored results start again; a school year of quizzes is kept, the oldest go first", () => {
  storage.setItem("zarv-resultaten", "{not json");
  assert.deepEqual(savedResults(), { header: "", quizzes: [] });
  storage.setItem("zarv-resultaten", JSON.stringify({ header: HEADER, quizzes: Array.from({ length: 1000 },
    (_, i) => ({ id: "old" + i, rows: [], csv: "" })) }));
  quizStarted(start);
  const quizzes = savedResults().quizzes;
  assert.equal(quizzes.length, 1000);
  assert.equal(quizzes[0].id, "old1");
  assert.equal(quizzes[999].id, currentQuiz().id);
});

test("a browser that cannot keep the results says so", () => {
  useStorage(new FakeStorage(true));
  quizStarted(start);
  assert.equal(told[0].kept, false);
  assert.equal(told[0].results.quizzes.length, 1);
});

test("stored entries of a wrong shape are passed over, and the rest kept", () => {
  const good = { id: "good", rows: [{ place: "Peru", right: true }], csv: "good row\r\n" };
  const cases = [[null], [5], [{ rows: 5 }], [{ id: "a", rows: [null] }], [{ id: "a", rows: [], csv: 7 }],
                 [{ id: "a", rows: [{ csv: {} }] }], [[]]];
  for (const bad of cases) {
    storage.setItem("zarv-resultaten", JSON.stringify({ header: HEADER, quizzes: [...bad, good] }));
    assert.deepEqual(savedResults().quizzes.map(quiz => quiz.id), ["good"], JSON.stringify(bad));
  }
  storage.setItem("zarv-resultaten", JSON.stringify({ header: 5, quizzes: { id: "a" } }));
  assert.deepEqual(savedResults(), { header: "", quizzes: [] });
});

test("a full storage keeps the visit's quizzes in the page, and the oldest stored make room", () => {
  const old = i => ({ id: "old" + i, rows: [], csv: `old ${i}`.padEnd(200, ".") + "\r\n" });
  const earlier = JSON.stringify({ header: HEADER, quizzes: [0, 1, 2, 3].map(old) });
  const full = new FakeStorage(false, "zarv-resultaten".length + earlier.length + 100);
  useStorage(full);
  full.setItem("zarv-resultaten", earlier);
  quizStarted(start);
  for (let i = 1; i <= 3; i++) questionAnswered({ ...answer(i, true), csv: `row ${i}`.padEnd(100, ".") + "\r\n" });
  assert.equal(told.at(-1).kept, true);
  assert.ok(droppedQuizzes() >= 1);
  const ids = JSON.parse(full.getItem("zarv-resultaten")).quizzes.map(quiz => quiz.id);
  assert.equal(ids.at(-1), currentQuiz().id);
  assert.deepEqual(ids.slice(0, -1), ["old0", "old1", "old2", "old3"].slice(droppedQuizzes()), "the oldest went");
  // Filled by others, the storage keeps nothing of it; the page still has it all.
  useStorage(new FakeStorage(false, 0));
  quizEnded({ ending: "afgemaakt", csv: "row 1 done\r\n" });
  assert.equal(told.at(-1).kept, false);
  assert.ok(resultsCsv().endsWith("row 1 done\r\n"));
  assert.ok(resultsCsv().startsWith(HEADER));
});

test("each question is listed as goed or fout, with what was chosen or pointed at", () => {
  const cases = [
    [{ right: true, answer: "Peru" }, false, "goed"],
    [{ right: false, answer: "Chili" }, false, "fout (gekozen: Chili)"],
    [{ right: false, answer: "Duitsland" }, true, "fout (aangewezen: Duitsland)"],
    [{ right: false, answer: "" }, true, "fout (daar ligt niets)"],
    [{ right: true, answer: "" }, true, "goed"],
  ];
  for (const [row, pointing, line] of cases) assert.equal(answerLine(row, pointing), line);
});
