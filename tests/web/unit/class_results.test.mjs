import assert from "node:assert/strict";
import { test } from "node:test";
import { shownFile, shownScore } from "../../../src/hosts/web/page/class_panel.js";
import { csvLines, header, mergeFiles, mergedCsv, placeTable, pupilOfFileName, pupilTable, quizKind,
         readResultsFile } from "../../../src/hosts/web/page/class_results.js";

const BOM = "\uFEFF";
const NEW_HEADER = "datum en tijd,regio,plaatsbestand,vraagnummer,plaats,keuze A,keuze B,keuze C,antwoord," +
                   "goed of fout,einde,naam,modus\r\n";
const OLD_HEADER = NEW_HEADER.replace(",naam,modus", "");
const row = (...fields) => fields.join(",") + "\r\n";

// Sanne in the window with --naam, two quizzes; Daan on the page, one of them
// twice (his second download holds his first quiz again); Noor's old file,
// without names, LF only, and a formula-guarded name.
const WINDOW = BOM + NEW_HEADER +
  row("2027-01-04 09:00:00", "EUROPA", "zarvlan5.dat", 1, "Spanje", "Spanje", "Italië", "Polen", "Spanje", "goed",
      "afgemaakt", "Sanne", "kiezen") +
  row("2027-01-04 09:00:00", "EUROPA", "zarvlan5.dat", 2, "Polen", "Polen", "Duitsland", "Oostenrijk", "Duitsland",
      "fout", "afgemaakt", "Sanne", "kiezen") +
  row("2027-01-05 10:00:00", "EUROPA", "zarvlan5.dat", 1, "Polen", "", "", "", "Tsjechië", "fout",
      "gestopt met Esc", "Sanne", "aanwijzen");
const PAGE_QUIZ = row("2027-01-04 09:01:00", "EUROPA", "zarvlan5.dat", 1, "Polen", "Polen", "Spanje", "Italië",
                      "Spanje", "fout", "afgemaakt", "Daan", "kiezen");
const PAGE_FIRST = BOM + NEW_HEADER + PAGE_QUIZ;
const PAGE_SECOND = PAGE_FIRST +
  row("2027-01-06 11:00:00", "AZIë", "zarvlan3.dat", 1, "Syrië", "Syrië", "Irak", "Iran", "Syrië", "goed",
      "afgemaakt", "Daan", "kiezen");
const OLD = (OLD_HEADER + row("2026-12-01 13:00:00", "EUROPA", "zarvlan5.dat", 1, "Spanje", "Spanje", "Polen",
                              "Italië", "Polen", "fout", "afgemaakt") +
             row("2026-12-01 13:00:00", "EUROPA", "wadden.txt", 2, '"Texel, Den Burg"', "'=Vlieland", "Texel",
                 "Ameland", "'=Vlieland", "fout", "afgemaakt")).replace(/\r\n/g, "\n");
const FILES = [{ name: "sanne.csv", text: WINDOW }, { name: "resultaten-Daan-2027-01-04.csv", text: PAGE_FIRST },
               { name: "resultaten-Daan-2027-01-06 (1).csv", text: PAGE_SECOND },
               { name: "resultaten-Noor-2026-12-01.csv", text: OLD }];

test("CSV lines: quoting, doubled quotes, line ends within a field, CR LF and LF, a last line unended", () => {
  assert.deepEqual(csvLines('a,"b,c","say ""hi"""\r\n"two\r\nlines",,x\ny'),
                   [["a", "b,c", 'say "hi"'], ["two\r\nlines", "", "x"], ["y"]]);
  assert.deepEqual(csvLines(""), []);
});

test("a pupil without a name in the file is told by the file's name", () => {
  const cases = [["sanne.csv", "sanne"], ["resultaten-Sanne-2027-01-04.csv", "Sanne"],
                 ["resultaten-Sanne-de-Vries-2027-01-04 (2).csv", "Sanne-de-Vries"], ["groep7/Bram.CSV", "Bram"],
                 ["resultaten-2027-01-04.csv", "resultaten-2027-01-04"]];
  for (const [name, pupil] of cases) assert.equal(pupilOfFileName(name), pupil, name);
});

test("files of every kind read alike: new and old columns, with and without the mark, guarded fields", () => {
  const window = readResultsFile(WINDOW, "sanne.csv");
  const old = readResultsFile(OLD, "resultaten-Noor-2026-12-01.csv");
  assert.equal(window.skipped, 0);
  assert.deepEqual(window.rows[1].slice(9), ["fout", "afgemaakt", "Sanne", "kiezen"]);
  assert.deepEqual(old.rows.map(values => values.slice(4, 6).concat(values.slice(11))),
                   [["Spanje", "Spanje", "Noor", "kiezen"], ["Texel, Den Burg", "=Vlieland", "Noor", "kiezen"]]);
  // An old file that a newer program added to: the new rows' names count.
  const added = readResultsFile(OLD + row("2027-01-07 08:30:00", "EUROPA", "zarvlan5.dat", 1, "Polen", "", "", "",
                                          "Polen", "goed", "afgemaakt", "Noor B.", "aanwijzen"), "noor.csv");
  assert.deepEqual(added.rows.map(values => values.slice(11)),
                   [["noor", "kiezen"], ["noor", "kiezen"], ["Noor B.", "aanwijzen"]]);
  // The window's file without --naam: the name is the file's.
  const unnamed = readResultsFile(WINDOW.replace(/,Sanne,/g, ",,"), "bram.csv");
  assert.deepEqual(unnamed.rows.map(values => values[11]), ["bram", "bram", "bram"]);
});

test("what is not a results file is refused, and rows of the wrong shape are passed over and counted", () => {
  for (const text of ["", "naam;score\r\nSanne;7\r\n", "\u0000\u0001PNG"]) {
    assert.match(readResultsFile(text, "x.csv").problem, /geen bestand met resultaten/);
  }
  const broken = OLD_HEADER + "2026-12-01 13:00:00,EUROPA\r\n" +
    row("2026-12-01 13:00:00", "EUROPA", "zarvlan5.dat", 1, "Spanje", "", "", "", "", "misschien", "afgemaakt") +
    OLD_HEADER + row("2026-12-01 13:00:00", "EUROPA", "zarvlan5.dat", 2, "Polen", "", "", "", "", "goed",
                     "afgemaakt");
  const read = readResultsFile(broken, "noor.csv");
  assert.equal(read.skipped, 2);
  assert.deepEqual(read.rows.map(values => values[4]), ["Polen"]);
});

test("merged, every row is there once, in the order played, under the program's header", () => {
  const merged = mergeFiles([...FILES, FILES[0], { name: "foto.csv", text: "\u0089PNG" }]);
  assert.equal(merged.rows.length, 3 + 1 + 1 + 2);
  assert.deepEqual(merged.files.map(file => file.added ?? file.problem),
                   [3, 1, 1, 2, 0, "dit is geen bestand met resultaten van de quiz"]);
  assert.deepEqual(merged.rows.map(values => values[0].slice(0, 10) + " " + values[11]),
                   ["2026-12-01 Noor", "2026-12-01 Noor", "2027-01-04 Sanne", "2027-01-04 Sanne", "2027-01-04 Daan",
                    "2027-01-05 Sanne", "2027-01-06 Daan"]);
  const csv = mergedCsv(merged.rows);
  assert.equal(header, BOM + NEW_HEADER);
  assert.ok(csv.startsWith(BOM + NEW_HEADER) && csv.indexOf(NEW_HEADER, 2) < 0);
  // The new files' rows come out byte for byte; the old ones with the pupil
  // and the mode filled in, quoted and guarded as the program writes them.
  for (const line of (WINDOW + PAGE_SECOND).split("\r\n").slice(1, -1)) {
    if (!line.includes("datum en tijd")) assert.equal(csv.split(line + "\r\n").length, 2, line);
  }
  assert.ok(csv.includes('"Texel, Den Burg",\'=Vlieland,Texel,Ameland,\'=Vlieland,fout,afgemaakt,Noor,kiezen\r\n'));
  // The merged file read again is the same class.
  assert.deepEqual(mergeFiles([{ name: "klas.csv", text: csv }]).rows, merged.rows);
});

test("per pupil: the quizzes in the order played, with their score, mode and ending", () => {
  const pupils = pupilTable(mergeFiles(FILES).rows);
  assert.deepEqual(pupils.map(pupil => [pupil.name, pupil.quizzes.map(q => [q.dateTime.slice(0, 10), q.region,
                                                                             q.kind, q.mode, q.right, q.asked,
                                                                             q.ending])]),
                   [["Daan", [["2027-01-04", "EUROPA", "landen", "kiezen", 0, 1, "afgemaakt"],
                              ["2027-01-06", "AZIë", "landen", "kiezen", 1, 1, "afgemaakt"]]],
                    ["Noor", [["2026-12-01", "EUROPA", "landen", "kiezen", 0, 1, "afgemaakt"],
                              ["2026-12-01", "EUROPA", "eigen lijst wadden.txt", "kiezen", 0, 1, "afgemaakt"]]],
                    ["Sanne", [["2027-01-04", "EUROPA", "landen", "kiezen", 1, 2, "afgemaakt"],
                               ["2027-01-05", "EUROPA", "landen", "aanwijzen", 0, 1, "gestopt met Esc"]]]]);
  // One pupil, whatever the case and spaces of the name typed.
  const again = readResultsFile(WINDOW.replace(/,Sanne,/g, ", sanne ,"), "x.csv").rows;
  assert.deepEqual(pupilTable([...mergeFiles(FILES).rows, ...again]).map(pupil => pupil.name),
                   ["Daan", "Noor", "Sanne"]);
});

test("per place: pupils asked and pupils wrong, the hardest first", () => {
  const places = placeTable(mergeFiles(FILES).rows);
  assert.deepEqual(places.map(p => [p.place, p.kind, p.asked, p.wrong]),
                   [["Polen", "landen", 2, 2], ["Texel, Den Burg", "eigen lijst wadden.txt", 1, 1],
                    ["Spanje", "landen", 2, 1], ["Syrië", "landen", 1, 0]]);
  // Sanne wrong twice on Polen counts as one pupil wrong.
  assert.equal(places[0].wrong, 2);
});

test("a quiz's kind from its region and place file", () => {
  const cases = [["NEDERLAND", "zarvdat1.dat", "steden"], ["AZIë", "zarvlan3.dat", "landen"],
                 ["AZIë", "zarvdat4.dat", "steden"], ["EUROPA", "zarvlan3.dat", "eigen lijst zarvlan3.dat"],
                 ["MARS", "x.txt", "eigen lijst x.txt"]];
  for (const [region, file, kind] of cases) assert.equal(quizKind(region, file), kind, region + file);
});

test("the panel's words for a score and for a file read", () => {
  const score = (right, asked, ending) => shownScore({ right, asked, ending });
  assert.equal(score(12, 15, "afgemaakt"), "12 van 15 goed");
  assert.equal(score(0, 1, "gestopt met Esc"), "0 van 1 goed · gestopt met Esc");
  const cases = [[{ name: "a.csv", rows: 1, added: 1, skipped: 0 }, "a.csv: 1 antwoord."],
                 [{ name: "a.csv", rows: 21, added: 0, skipped: 1 },
                  "a.csv: 21 antwoorden, waarvan 21 al in een ander bestand; 1 regel niet te lezen."],
                 [{ name: "a.csv", rows: 3, added: 3, skipped: 2 }, "a.csv: 3 antwoorden; 2 regels niet te lezen."],
                 [{ name: "foto.png", problem: "dit is geen bestand met resultaten van de quiz" },
                  "foto.png: dit is geen bestand met resultaten van de quiz."]];
  for (const [file, said] of cases) assert.equal(shownFile(file), said);
});
