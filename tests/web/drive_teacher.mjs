// Drives the page's teacher's panels in Debian's chromium as teacher_test.py
// plans it, and prints what it saw as one JSON line:
//
// - results: a replayed script's quizzes in the Resultaten panel, its CSV
//   download, the printed panel, and Wissen;
// - editor: searches of the gazetteer and the buttons they give; a list made
//   on the map by name and by click, with the warnings it gives; saved,
//   opened again, and its link and page copy;
// - replays: the list's link and the page copy with ?clock=&keys=, the
//   canvas written for the headless screens of the same list;
// - refusals: links with a list that cannot be used;
// - layouts: the panels open on a phone, tablets and a Chromebook.
//
// Usage: node drive_teacher.mjs PLAN.json
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { canvasTo, launchChromium, state, waitForState, watch } from "./page_tools.mjs";

const plan = JSON.parse(readFileSync(process.argv[2], "utf8"));
const result = { errors: [] };
for (const folder of ["results", "saved", "copy"]) mkdirSync(join(plan.out, folder));
const browser = await launchChromium();

async function openPage(url, viewport = { width: 1366, height: 768 }, touch = false) {
  const context = await browser.newContext({ viewport, hasTouch: touch, acceptDownloads: true });
  const page = watch(await context.newPage(), result.errors);
  await page.goto(url);
  return page;
}

async function shoot(page, name) {
  if (plan.shots) await page.screenshot({ path: join(plan.shots, name + ".png") });
}

// Clicks `selector` and keeps the file it downloads in `folder`, by its name.
async function downloaded(page, selector, folder) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
  const path = join(folder, download.suggestedFilename());
  await download.saveAs(path);
  return { path, name: download.suggestedFilename() };
}

const visible = (page, selector) => page.evaluate(s => {
  const found = document.querySelector(s);
  return found !== null && getComputedStyle(found).display !== "none" && found.getClientRects().length > 0;
}, selector);

// 1. Results of a replayed script.
{
  const page = await openPage(plan.url + plan.results.query);
  await waitForState(page, ["ended", "script-done"]);
  await page.click("#results-switch");
  const panel = () => page.evaluate(() => [...document.querySelectorAll("#results-list .quiz")].map(quiz => ({
    head: quiz.querySelector(".quiz-head").textContent,
    score: quiz.querySelector(".quiz-score").textContent,
    answers: [...quiz.querySelectorAll(".answers li")].map(li => [li.dataset.place, li.dataset.answer,
                                                                    li.dataset.right === "true" ? "goed" : "fout"]),
  })));
  result.results = { state: await state(page), panel: await panel() };
  await page.fill("#results-name", "Sanne");
  result.results.csv = await downloaded(page, "#results-csv", join(plan.out, "results"));
  await shoot(page, "results");
  // A new visit finds the results again.
  await page.goto(plan.url);
  await waitForState(page, ["running"]);
  result.results.after_reload = await panel();
  result.results.name_after_reload = await page.inputValue("#results-name");
  await page.emulateMedia({ media: "print" });
  result.results.printed = {
    results: await visible(page, "#results"), picture: await visible(page, "#stage"),
    lists: await visible(page, "#lists"), buttons: await visible(page, "#results .buttons"),
    name: await page.evaluate(() => document.getElementById("results-print-name").textContent),
  };
  await shoot(page, "results-printed");
  await page.emulateMedia({ media: "screen" });
  page.once("dialog", dialog => dialog.accept());
  await page.click("#results-clear");
  result.results.cleared = {
    quizzes: (await panel()).length, empty_shown: await visible(page, "#results-empty"),
    stored: await page.evaluate(() => localStorage.getItem("zarv-resultaten")),
  };
  await page.context().close();
}

// 1b. The page's storage as it may be found: entries of a wrong shape, and a
// storage full of other data or of earlier quizzes. The script plays every
// time, and its quizzes show and export whole.
{
  // Fills the storage with other data until nothing more fits, in smaller
  // and smaller pieces; earlier quizzes of the page's own go in first.
  const fillStorage = (page, earlier) => page.evaluate(kept => {
    localStorage.clear();
    if (kept) localStorage.setItem("zarv-resultaten", kept);
    let n = 0;
    for (let size = 1 << 20; size >= 16; size >>= 2) {
      const piece = "x".repeat(size);
      for (;;) {
        try {
          localStorage.setItem("ander-" + n++, piece);
        } catch (error) {
          break;
        }
      }
    }
  }, earlier);
  const oldQuiz = i => ({ id: "oud" + i, region: "EUROPA", kind: "landen", dateTime: "2024-01-01 09:00:00", count: 1,
                          ending: "afgemaakt", rows: [{ place: "Spanje", answer: "Spanje", right: true }],
                          csv: "2024-01-01 09:00:00,EUROPA,zarvlan1.dat,1,Spanje," + "y".repeat(4000) + "\r\n" });
  const cases = [
    { name: "a quiz that is null", value: '{"header":"","quizzes":[null]}' },
    { name: "rows that are a number", value: '{"header":"","quizzes":[{"rows":5}]}' },
    { name: "a row that is null", value: '{"header":"","quizzes":[{"id":"a","rows":[null]}]}' },
    { name: "quizzes that are not a list", value: '{"quizzes":{"id":"a"}}' },
    { name: "a bad quiz beside a good one", value: JSON.stringify({ header: "", quizzes: [null, oldQuiz(0)] }),
      keeps: 1 },
    { name: "a storage full of other data", full: "" },
    { name: "a storage full of earlier quizzes",
      full: JSON.stringify({ header: "", quizzes: Array.from({ length: 8 }, (_, i) => oldQuiz(i)) }), keeps: 8 },
  ];
  result.storage = [];
  for (const c of cases) {
    const page = await openPage(plan.url);
    await waitForState(page, ["running"]);
    if (c.full !== undefined) await fillStorage(page, c.full);
    else await page.evaluate(value => localStorage.setItem("zarv-resultaten", value), c.value);
    await page.goto(plan.url + plan.results.query);
    await waitForState(page, ["ended", "script-done"]);
    await page.click("#results-switch");
    const seen = await page.evaluate(() => ({
      quizzes: document.querySelectorAll("#results-list .quiz").length,
      unsaved: !document.getElementById("results-unsaved").hidden,
      dropped: document.getElementById("results-dropped").hidden ? "" :
        document.getElementById("results-dropped").textContent,
    }));
    const csv = await downloaded(page, "#results-csv", join(plan.out, "results"));
    result.storage.push(Object.assign({ name: c.name, keeps: c.keeps || 0, state: await state(page),
                                        csv: readFileSync(csv.path, "latin1") }, seen));
    if (c.full !== undefined) await shoot(page, "results-storage-full");
    await page.evaluate(() => localStorage.clear());
    await page.context().close();
  }
}

// 2. A list made in the editor, saved, and opened again.
{
  const list = plan.list;
  const made = {};
  const page = await openPage(plan.url);
  await waitForState(page, ["running"]);
  await page.click("#lists-switch");
  await page.click("#list-new");
  await page.waitForFunction(() => document.getElementById("editor-status").textContent !== "");
  // Searches of the gazetteer, on their maps: the buttons they give.
  made.searches = [];
  for (const search of list.searches) {
    await page.selectOption("#editor-region", search.region);
    await page.fill("#editor-search", search.typed);
    await page.locator("#editor-found button").first().waitFor({ timeout: 10000 });
    const labels = await page.locator("#editor-found button").allTextContents();
    if (search.shot) await shoot(page, search.shot);
    let added = null;
    if (search.add) {
      // The first button's place joins the list under the name searched for, and goes again.
      await page.locator("#editor-found button").first().click();
      added = await page.locator("#editor-places li input").last().inputValue();
      await page.locator("#editor-places li").last().locator("button", { hasText: "Weg" }).click();
    }
    made.searches.push({ ...search, labels, added });
  }
  await page.fill("#editor-search", "");
  await page.selectOption("#editor-region", list.region);
  await page.fill("#editor-question", list.question);
  await page.fill("#editor-name", list.name);
  const rows = () => page.evaluate(() => [...document.querySelectorAll("#editor-places li")].map(row => ({
    name: row.querySelector("input").value, x: Number(row.dataset.x), y: Number(row.dataset.y),
    warnings: [...row.querySelectorAll(".warning")].map(p => p.textContent),
  })));
  const byName = async name => {
    await page.fill("#editor-search", name);
    const button = page.locator("#editor-found button", { hasText: name }).first();
    await button.waitFor({ timeout: 10000 });
    await button.click();
  };
  // A click on the map's pixel (x, y) of the quiz's screen.
  const byClick = async (name, x, y) => {
    await page.locator("#editor-map").scrollIntoViewIfNeeded();
    // Whole CSS pixels, nearest the middle of the map's pixel, as a mouse gives them.
    const [cssX, cssY] = await page.evaluate(([px, py, a]) => {
      const box = document.getElementById("editor-map").getBoundingClientRect();
      return [Math.round(box.left + (px - a.left + 0.5) * box.width / (a.right - a.left + 1)),
              Math.round(box.top + (py - a.top + 0.5) * box.height / (a.bottom - a.top + 1))];
    }, [x, y, list.area]);
    await page.mouse.click(cssX, cssY);
    result.suggested = result.suggested || await page.inputValue("#editor-new-name");
    await page.fill("#editor-new-name", name);
    await page.click("#editor-new-add");
  };
  const removeLast = async () => {
    await page.locator("#editor-places li").last().locator("button", { hasText: "Weg" }).click();
  };
  for (const place of list.places) {
    if (place.by === "name") await byName(place.name);
    else await byClick(place.name, place.x, place.y);
  }
  made.rows = await rows();
  // Warnings: a place in the sea, and one too near another.
  await byClick(list.sea.name, list.sea.x, list.sea.y);
  made.sea = (await rows()).at(-1);
  await removeLast();
  await byClick(list.near.name, list.near.x, list.near.y);
  made.near = (await rows()).at(-1);
  made.near_other = (await rows())[list.near.other];
  await removeLast();
  made.rows_after = await rows();
  made.status = await page.textContent("#editor-status");
  await page.evaluate(() => document.getElementById("editor-map").scrollIntoView({ block: "start" }));
  await shoot(page, "editor");
  made.file = await downloaded(page, "#editor-save", join(plan.out, "saved"));
  await page.click("#editor-link");
  await page.waitForFunction(() => document.getElementById("link-text").value !== "");
  made.link = await page.inputValue("#link-text");
  made.link_shown = await visible(page, "#link-text");
  await shoot(page, "link");
  made.ids_twice = await page.evaluate(() => {
    const ids = [...document.querySelectorAll("[id]")].map(element => element.id);
    return [...new Set(ids.filter((id, i) => ids.indexOf(id) !== i))];
  });
  // Opened again from the file: the page plays it from its address.
  await Promise.all([page.waitForEvent("load"), page.setInputFiles("#list-file", made.file.path)]);
  await waitForState(page, ["running"]);
  made.opened_url = page.url();
  // The panel stays open across the reload, as the switch was left.
  if (!(await visible(page, "#lists"))) await page.click("#lists-switch");
  made.in_use = await page.textContent("#list-in-use-text");
  made.copy = await downloaded(page, "#list-page", join(plan.out, "copy"));
  await page.click("#list-edit");
  await page.waitForFunction(() => document.querySelectorAll("#editor-places li").length > 0);
  made.edited = await rows();
  await page.context().close();

  // A bad file is refused, and says why.
  const again = await openPage(plan.url);
  await waitForState(again, ["running"]);
  await again.click("#lists-switch");
  writeFileSync(join(plan.out, "bad-list.txt"), list.bad_file);
  await again.setInputFiles("#list-file", join(plan.out, "bad-list.txt"));
  await again.waitForSelector("#list-problem:not([hidden])");
  made.bad_file = { problem: await again.textContent("#list-problem"), url: again.url() };
  await again.context().close();
  result.editor = made;
}

// 3. The list played from its link, and from the page copy.
result.replays = {};
for (const replay of plan.replays) {
  const query = "?clock=" + encodeURIComponent(replay.clock) + "&keys=" + encodeURIComponent(replay.keys);
  const base = replay.from === "copy" ? "file://" + result.editor.copy.path : result.editor.opened_url;
  const address = new URL(base);
  address.search = query;
  const page = await openPage(address.href);
  await waitForState(page, ["script-done", "ended", "error"]);
  const path = join(plan.out, `replay-${replay.name}.rgba`);
  await canvasTo(page, path);
  result.replays[replay.name] = { path, state: await state(page) };
  if (replay.shot) {
    await page.click("#lists-switch");
    await shoot(page, replay.shot);
  }
  await page.context().close();
}

// 4. Lists that cannot be used.
result.refusals = {};
for (const refusal of plan.refusals) {
  const page = await openPage(plan.url + refusal.hash);
  await waitForState(page, ["error", "running"]);
  result.refusals[refusal.name] = {
    state: await state(page),
    message: await page.evaluate(() => {
      const message = document.getElementById("message");
      return message.hidden ? null : message.textContent.replace(/\s+/g, " ").trim();
    }),
  };
  await page.context().close();
}

// 5. The panels open, on every screen.
result.layouts = {};
for (const device of plan.layouts) {
  const page = await openPage(plan.url + plan.layout_query, device.viewport, device.touch);
  await waitForState(page, ["running"]);
  await page.click("#results-switch");
  await page.click("#lists-switch");
  await page.click("#list-new");
  await page.waitForFunction(() => document.getElementById("editor-status").textContent !== "");
  await page.waitForTimeout(300);
  result.layouts[device.name] = await page.evaluate(() => {
    const box = e => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const shown = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
    return {
      viewport: { width: innerWidth, height: innerHeight },
      picture: box(document.getElementById("picture")),
      side: box(document.getElementById("side")),
      inSide: ["results", "lists"].every(id => document.getElementById(id).closest("#side") !== null),
      scrolled: [document.documentElement.scrollTop, document.body.scrollTop],
      controls: [...document.querySelectorAll("#results button, #results input, #lists button, #lists input, " +
                                              "#lists select, #editor-map")]
        .filter(shown).map(e => ({ id: e.id || e.textContent, tag: e.tagName, box: box(e) })),
    };
  });
  await shoot(page, "layout-" + device.name);
  await page.context().close();
}

await browser.close();
console.log(JSON.stringify(result));
