// The Klasoverzicht panel: the teacher opens or drops the results files of
// the class, and sees each pupil's quizzes and the places the class finds
// hardest; printed on its own, or saved as one results file. The files are
// read in this page only and kept nowhere: a new visit starts empty.
//
// Its code stands in the teacher's part beside the page (editor_part.js),
// started when the panel is first shown (class_loader.js).
import { $, download, element } from "./dom.js";
import { largestFileBytes, mergeFiles, mergedCsv, placeTable, pupilTable } from "./class_results.js";
import { shownTime } from "./results_panel.js";

// The places the class finds hardest, shown first and printed.
const hardestCount = 10;

const cell = (tag, text, properties = {}) => element(tag, Object.assign({ textContent: String(text) }, properties));
const headRow = (...names) => element("thead", {}, element("tr", {}, ...names.map(name => cell("th", name))));

// The score as a teacher notes it, and how the quiz ended if not as it should.
export function shownScore(quiz) {
  return `${quiz.right} van ${quiz.asked} goed${quiz.ending === "afgemaakt" ? "" : " · " + quiz.ending}`;
}

const quizzesText = count => count === 1 ? "1 quiz" : `${count} quizzen`;
const answersText = count => count === 1 ? "1 antwoord" : `${count} antwoorden`;

// What the panel says of one file it read.
export function shownFile(file) {
  if (file.problem) return `${file.name}: ${file.problem}.`;
  let text = `${file.name}: ${answersText(file.rows)}`;
  if (file.added < file.rows) text += `, waarvan ${file.rows - file.added} al in een ander bestand`;
  if (file.skipped > 0) text += `; ${file.skipped === 1 ? "1 regel" : file.skipped + " regels"} niet te lezen`;
  return text + ".";
}

function placesBody(places) {
  return element("tbody", {}, ...places.map(place => element("tr", {}, cell("td", place.place),
    cell("td", `${place.region} · ${place.kind}`), cell("td", place.asked, { className: "number" }),
    cell("td", place.wrong, { className: "number" }))));
}

function pupilsBodies(pupils) {
  return pupils.map(pupil => element("tbody", { className: "pupil" }, ...pupil.quizzes.map((quiz, i) => {
    const line = element("tr", {});
    if (i === 0) {
      line.append(element("th", { rowSpan: pupil.quizzes.length, scope: "rowgroup" },
                          cell("strong", pupil.name), element("br"),
                          cell("span", quizzesText(pupil.quizzes.length), { className: "count" })));
    }
    const [day, time] = shownTime(quiz.dateTime).split(" ");
    line.append(element("td", { className: "when" }, day, element("br"), time ?? ""),
                cell("td", `${quiz.region} · ${quiz.kind}`), cell("td", quiz.mode), cell("td", shownScore(quiz)));
    return line;
  })));
}

export function startClassPanel(window) {
  const files = []; // { name, text } of every file opened, in order
  let merged = mergeFiles(files);

  function show() {
    merged = mergeFiles(files);
    const pupils = pupilTable(merged.rows);
    const places = placeTable(merged.rows);
    $("klas-files").replaceChildren(...merged.files.map(file =>
      cell("li", shownFile(file), { className: file.problem ? "warning" : "" })));
    $("klas-empty").hidden = files.length > 0;
    $("klas-tables").hidden = merged.rows.length === 0;
    $("klas-summary").textContent = `${pupils.length === 1 ? "1 leerling" : pupils.length + " leerlingen"}, ` +
      `${quizzesText(pupils.reduce((sum, pupil) => sum + pupil.quizzes.length, 0))}.`;
    $("klas-hardest").replaceChildren(headRow("Plaats", "Kaart", "Gevraagd", "Fout"),
                                      placesBody(places.slice(0, hardestCount)));
    const others = places.slice(hardestCount);
    $("klas-others").hidden = others.length === 0;
    $("klas-others-count").textContent = others.length === 1 ? "De andere plaats"
      : `De andere ${others.length} plaatsen`;
    $("klas-places").replaceChildren(headRow("Plaats", "Kaart", "Gevraagd", "Fout"), placesBody(others));
    $("klas-pupils").replaceChildren(headRow("Leerling", "Datum", "Quiz", "Manier", "Score"),
                                     ...pupilsBodies(pupils));
    $("klas-print-date").textContent = "Gemaakt op " + shownTime(localDateTime(new Date())).split(" ")[0];
    $("klas-csv").disabled = merged.rows.length === 0;
    $("klas-print").disabled = merged.rows.length === 0;
    $("klas-clear").disabled = files.length === 0;
  }

  async function open(chosen) {
    for (const file of chosen) {
      if (file.size > largestFileBytes) {
        files.push({ name: file.name, problem: "dit bestand is te groot voor resultaten van de quiz" });
        continue;
      }
      try {
        files.push({ name: file.name, text: new TextDecoder("utf-8").decode(await file.arrayBuffer()) });
      } catch (error) {
        files.push({ name: file.name, problem: "dit bestand kon niet gelezen worden" });
      }
    }
    show();
  }

  $("klas-open").disabled = false;
  const picker = $("klas-file");
  $("klas-open").addEventListener("click", () => picker.click());
  picker.addEventListener("change", async () => {
    await open([...picker.files]);
    picker.value = "";
  });
  // While the panel is open, files dropped anywhere on the page are the
  // class's: the browser would otherwise open a file in place of the page.
  const panel = $("klas");
  const takesFiles = event => !panel.hidden && event.dataTransfer && [...event.dataTransfer.types].includes("Files");
  window.addEventListener("dragover", event => {
    if (!takesFiles(event)) return;
    event.preventDefault();
    panel.classList.add("dropping");
  });
  window.addEventListener("dragleave", event => {
    if (event.relatedTarget === null) panel.classList.remove("dropping");
  });
  window.addEventListener("drop", event => {
    panel.classList.remove("dropping");
    if (!takesFiles(event)) return;
    event.preventDefault();
    open([...event.dataTransfer.files]);
  });
  $("klas-csv").addEventListener("click", () => {
    const day = localDateTime(new Date()).slice(0, 10);
    download(new TextEncoder().encode(mergedCsv(merged.rows)), `klasoverzicht-${day}.csv`, "text/csv");
  });
  // Printed alone, without the Resultaten panel that the page prints otherwise.
  $("klas-print").addEventListener("click", () => {
    window.document.body.classList.add("print-klas");
    window.print();
  });
  window.addEventListener("afterprint", () => window.document.body.classList.remove("print-klas"));
  $("klas-clear").addEventListener("click", () => {
    files.length = 0;
    show();
  });
  show();
}

function localDateTime(date) {
  const two = n => String(n).padStart(2, "0");
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())} ` +
         `${two(date.getHours())}:${two(date.getMinutes())}`;
}
