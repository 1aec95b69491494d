// The class overview's reckoning: the results files of a class, from the
// window's --results or the page's download, of this version or an older one
// (without the naam and modus columns, with or without the byte-order mark),
// read into one table; the quizzes of each pupil, the places the class finds
// hardest, and the whole as one results file again. Everything stays in the
// page: the files are read here, and the merged one is written here.
import { regions } from "./facts.js";

// The results file's columns, as the program writes them. The first eleven
// are in every version's files; naam and modus came later, at the end.
export const columns = ["datum en tijd", "regio", "plaatsbestand", "vraagnummer", "plaats", "keuze A", "keuze B",
                        "keuze C", "antwoord", "goed of fout", "einde", "naam", "modus"];
const needed = columns.slice(0, 11);
const byteOrderMark = "\uFEFF";

// More than a school year of one pupil's quizzes; a bigger file is not a
// results file, and reading it would stall the page.
export const largestFileBytes = 32 * 1024 * 1024;

// The fields of each line of RFC 4180 text: quoted fields may hold commas,
// doubled quotes and line ends; lines end in CR LF or LF.
export function csvLines(text) {
  const lines = [];
  let fields = [];
  let field = "";
  let quoted = false;
  let i = 0;
  while (i < text.length) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i += 2;
        continue;
      }
      if (c === '"') quoted = false;
      else field += c;
      i += 1;
      continue;
    }
    if (c === '"' && field === "") {
      quoted = true;
    } else if (c === ",") {
      fields.push(field);
      field = "";
    } else if (c === "\n" || (c === "\r" && text[i + 1] === "\n")) {
      fields.push(field);
      lines.push(fields);
      fields = [];
      field = "";
      if (c === "\r") i += 1;
    } else {
      field += c;
    }
    i += 1;
  }
  if (field !== "" || fields.length > 0) {
    fields.push(field);
    lines.push(fields);
  }
  return lines;
}

// The program puts an apostrophe before a field that a spreadsheet would
// take for a formula; read, the field is the name again.
const unguarded = field => /^'[=+\-@]/.test(field) ? field.slice(1) : field;

// One field as the program writes it: guarded, then quoted where needed.
function csvField(value) {
  const field = /^[=+\-@]/.test(value) ? "'" + value : value;
  return /[,"\r\n]/.test(field) ? '"' + field.replace(/"/g, '""') + '"' : field;
}

const csvLine = values => values.map(csvField).join(",") + "\r\n";

// The header as the program writes it at the start of a new file.
export const header = byteOrderMark + csvLine(columns);

// The pupil a file without names is of: its name without the page's
// "resultaten-" and date, or a browser's " (1)" for a second download.
export function pupilOfFileName(fileName) {
  const stem = fileName.replace(/^.*[\\/]/, "").replace(/\.csv$/i, "");
  const plain = stem.replace(/\s*\(\d+\)$/, "").replace(/^resultaten[-_ ]?/i, "")
    .replace(/[-_ ]?\d{4}-\d\d-\d\d$/, "").trim();
  return plain || stem || fileName;
}

const pupilKey = name => name.trim().replace(/\s+/g, " ").toLocaleLowerCase("nl");

// A results file's rows, each as the program's thirteen values (the pupil's
// name filled in from the file name where the file has none, kiezen where it
// has no modus), or the reason it is not a results file.
export function readResultsFile(text, fileName) {
  const lines = csvLines(text.startsWith(byteOrderMark) ? text.slice(1) : text);
  const names = lines.length > 0 ? lines[0].map(name => name.trim()) : [];
  const at = columns.map(name => names.indexOf(name));
  if (needed.some((name, i) => at[i] < 0)) {
    return { problem: "dit is geen bestand met resultaten van de quiz" };
  }
  const rows = [];
  let skipped = 0;
  const fromFile = pupilOfFileName(fileName);
  // An old file that a newer program went on adding to keeps its old
  // header: its new rows have the two new columns beyond it.
  const later = names.length;
  const oldHeader = at[11] < 0 && at[12] < 0;
  for (const fields of lines.slice(1)) {
    if (fields.length === 1 && fields[0] === "") continue;
    if (fields.length === names.length && fields.every((field, i) => field.trim() === names[i])) continue;
    const newer = oldHeader && fields.length === names.length + 2;
    const values = at.map((i, n) => unguarded(fields[newer && n >= 11 ? later + n - 11 : i] ?? ""));
    if ((fields.length !== names.length && !newer) || !["goed", "fout"].includes(values[9])) {
      skipped += 1;
      continue;
    }
    values[11] = values[11].trim() || fromFile;
    values[12] = values[12] || "kiezen";
    rows.push(values);
  }
  return { rows, skipped };
}

const rowKey = values => [pupilKey(values[11]), ...values.slice(0, 11), values[12]].join("\u0000");

// The rows of all files, each once (a pupil who hands in the page's file
// twice, a file opened twice), in the order they were played; and what each
// file gave. A file given with a problem (too big to read) is passed over.
export function mergeFiles(files) {
  const seen = new Set();
  const rows = [];
  const read = files.map(file => {
    const result = file.problem ? file : readResultsFile(file.text, file.name);
    if (result.problem) return { name: file.name, problem: result.problem };
    let added = 0;
    for (const values of result.rows) {
      const key = rowKey(values);
      if (seen.has(key)) continue;
      seen.add(key);
      rows.push(values);
      added += 1;
    }
    return { name: file.name, rows: result.rows.length, added, skipped: result.skipped };
  });
  // Stable: the rows of one quiz keep their order.
  const order = new Map(rows.map((values, i) => [values, i]));
  rows.sort((a, b) => a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : pupilKey(a[11]) < pupilKey(b[11]) ? -1
    : pupilKey(a[11]) > pupilKey(b[11]) ? 1 : order.get(a) - order.get(b));
  return { rows, files: read };
}

// The merged rows as one results file.
export function mergedCsv(rows) {
  return header + rows.map(csvLine).join("");
}

// What the quiz asked, as a teacher says it: landen, steden, or an own list.
export function quizKind(region, placeFile) {
  const known = regions.find(r => r.label === region);
  if (known && placeFile === known.countryFile) return "landen";
  if (known && placeFile === known.cityFile) return "steden";
  return "eigen lijst " + placeFile;
}

const byName = (a, b) => a.localeCompare(b, "nl", { sensitivity: "base" });

// Each pupil, by name, with their quizzes in the order played: when, which,
// how asked, how many of the questions answered were right, how it ended.
export function pupilTable(rows) {
  const pupils = new Map();
  for (const values of rows) {
    const key = pupilKey(values[11]);
    if (!pupils.has(key)) pupils.set(key, { name: values[11].trim(), quizzes: new Map() });
    const quizzes = pupils.get(key).quizzes;
    const quizKey = [values[0], values[1], values[2], values[12]].join("\u0000");
    if (!quizzes.has(quizKey)) {
      quizzes.set(quizKey, { dateTime: values[0], region: values[1], kind: quizKind(values[1], values[2]),
                             mode: values[12], right: 0, asked: 0, ending: values[10] });
    }
    const quiz = quizzes.get(quizKey);
    quiz.asked += 1;
    if (values[9] === "goed") quiz.right += 1;
  }
  return [...pupils.values()].map(pupil => ({ name: pupil.name, quizzes: [...pupil.quizzes.values()] }))
    .sort((a, b) => byName(a.name, b.name));
}

// Each place asked, with how many pupils were asked it and how many of them
// answered it wrong at least once; the hardest first: most pupils wrong, then
// the larger part of those asked, then by name.
export function placeTable(rows) {
  const places = new Map();
  for (const values of rows) {
    const key = [values[1], values[2], values[4]].join("\u0000");
    if (!places.has(key)) {
      places.set(key, { place: values[4], region: values[1], kind: quizKind(values[1], values[2]),
                        askedOf: new Set(), wrongOf: new Set() });
    }
    const place = places.get(key);
    place.askedOf.add(pupilKey(values[11]));
    if (values[9] === "fout") place.wrongOf.add(pupilKey(values[11]));
  }
  return [...places.values()].map(p => ({ place: p.place, region: p.region, kind: p.kind, asked: p.askedOf.size,
                                          wrong: p.wrongOf.size }))
    .sort((a, b) => b.wrong - a.wrong || b.wrong * a.asked - a.wrong * b.asked || byName(a.place, b.place) ||
                    byName(a.region, b.region) || byName(a.kind, b.kind));
}
