// The page in a pupil's hands, in Debian's chromium (opened from the disk):
//
// 1. Escape in each panel during a question closes the panel, gives the
//    focus back to the picture and leaves the question standing.
// 2. The live region's text at a question, a verdict and the tally equals
//    the rows of the headless host's text screen; the picture's name says
//    what it shows; the pad's answers have names.
// 3. At 200 % zoom the picture has the same size in display pixels as at
//    100 %; on a phone on its side it takes the largest 4:3 box beside the
//    pad, and Verder is in view.
// 4. In every layout of the pad, Esc stands a button or more from a, b and
//    c; during a quiz a tap on Esc asks first, and "Nee, verder" plays on.
// 5. A focus ring on the picture; pressed switches visible in forced colours.
//
// Usage: node pupil_test.mjs INDEX_HTML ZARV_BINARY DATA_DIR
// (ZARV_WEB_SHOTS: a folder for screenshots of the layouts.)
import { spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { launchChromium, waitForState, watch } from "./page_tools.mjs";

const [index, binary, data] = process.argv.slice(2).map(path => resolve(path));
const work = mkdtempSync(join(tmpdir(), "zarv-pupil-"));
const failures = [];
const errors = [];
function check(condition, what) {
  console.log((condition ? "ok   " : "FAIL ") + what);
  if (!condition) failures.push(what);
}
const shots = process.env.ZARV_WEB_SHOTS;
const shoot = (page, name) => shots && page.screenshot({ path: join(shots, name + ".png") });

const clock = "00:00:01.50";
// Zuid-Amerika's countries: a question, its verdict, and the tally (after
// as many answers as the question screen says there are questions).
const question = "Space 6 1";

// The headless host's text screen after `keys`: its rows, trimmed, the
// empty ones left out (as the page's reader reads them). The page carries
// its own help text, so the headless host reads the same.
const pageData = join(work, "data");
cpSync(data, pageData, { recursive: true });
cpSync(join(data, "page-zarv1dat.hlp"), join(pageData, "zarv1dat.hlp"));
function screenRows(keys) {
  const shotDir = mkdtempSync(join(work, "shot-"));
  // The script ends before the program does: the status says so, the shot is what counts.
  spawnSync(binary, ["--headless", "--data", pageData, "--clock", clock, "--keys", keys + " shot:s", "--idle", "1",
                     "--shot-dir", shotDir], { env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
  return readFileSync(join(shotDir, "s.txt"), "utf8").split("\n").map(row => row.trim()).filter(row => row !== "");
}

const count = Number(/Er zijn (\d+) opgavens/.exec(screenRows(question).join("\n"))[1]);
const tally = question + " a Space".repeat(count);

const browser = await launchChromium();
async function open(query, options = {}) {
  const context = await browser.newContext({ viewport: options.viewport || { width: 1280, height: 800 },
                                             deviceScaleFactor: options.scale || 1, hasTouch: Boolean(options.touch) });
  const page = watch(await context.newPage(), errors);
  await page.goto("file://" + index + query);
  await waitForState(page, ["running", "script-done"]);
  await page.waitForTimeout(300);
  return page;
}
const live = "?clock=" + clock + "&keys=";
const readRows = page => page.$$eval("#screen-text p", rows => rows.map(row => row.textContent));
const canvasHash = page => page.evaluate(() => {
  const pixels = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
  let h = 2166136261;
  for (let i = 0; i < pixels.length; i += 4) h = Math.imul(h ^ pixels[i] ^ (pixels[i + 1] << 8), 16777619) >>> 0;
  return h;
});

try {
  // 1. Escape in the panels, during a question.
  {
    const page = await open(live + encodeURIComponent(question) + "&continue=1");
    const asked = await readRows(page);
    const before = await canvasHash(page);
    for (const [panel, opener, target] of [
      ["results", ["#results-switch"], "#results-csv"],
      ["lists", ["#lists-switch"], "#list-new"],
      ["lists", ["#lists-switch", "#list-new"], "#editor-play"],
      ["lists", ["#lists-switch", "#list-new"], "#editor-search"],
    ]) {
      for (const selector of opener) await page.click(selector);
      await page.waitForSelector(target, { state: "visible", timeout: 10000 });
      await page.focus(target);
      await page.keyboard.press("Escape");
      await page.waitForTimeout(300);
      const seen = await page.evaluate(id => ({
        hidden: document.getElementById(id).hidden,
        pressed: document.getElementById(id + "-switch").getAttribute("aria-pressed"),
        focus: document.activeElement.id,
      }), panel);
      check(seen.hidden && seen.pressed === "false" && seen.focus === "picture" &&
            (await canvasHash(page)) === before && JSON.stringify(await readRows(page)) === JSON.stringify(asked),
            `Escape on ${target} closes ${panel}, the focus goes to the picture, the question stays ` +
            JSON.stringify(seen));
    }
    await page.context().close();
  }

  // 2. The live region and the names.
  for (const [name, keys, picture] of [
    ["question", question, "Kaart van Zuid-Amerika met een rondje"],
    ["verdict", question + " a", "Kaart van Zuid-Amerika met een rondje"],
    ["tally", tally, "Kaart van Zuid-Amerika"],
    ["menu", "Space wait:19", "Het hoofdmenu van ZARV Quiz"],
  ]) {
    const page = await open(live + encodeURIComponent(keys));
    const seen = await readRows(page);
    const wanted = screenRows(keys);
    check(JSON.stringify(seen) === JSON.stringify(wanted),
          `${name}: the live region reads the text screen's rows ${JSON.stringify(seen)}` +
          (JSON.stringify(seen) === JSON.stringify(wanted) ? "" : ` (the screen: ${JSON.stringify(wanted)})`));
    const hint = await page.$eval("#any-key", element => getComputedStyle(element).visibility === "visible");
    check(hint === (name === "verdict" || name === "tally"),
          `${name}: the hint "Druk op een toets" stands beside the picture ${hint ? "" : "not "}`);
    const region = await page.$eval("#screen-text", element => element.getAttribute("aria-live"));
    const label = await page.$eval("#picture", element => element.getAttribute("aria-label"));
    check(region === "polite" && label === picture, `${name}: a polite live region, and the picture is "${label}"`);
    await page.context().close();
  }
  {
    const page = await open("", { touch: true, viewport: { width: 390, height: 844 } });
    const names = await page.$$eval("#pad .answer", buttons => buttons.map(b => b.getAttribute("aria-label")));
    check(JSON.stringify(names) === JSON.stringify(["Antwoord A", "Antwoord B", "Antwoord C"]),
          `the pad's answers are named ${names}`);
    await page.context().close();
  }

  // A list's link: the menu's choice said beside the picture; with Contrast on, the link carries it.
  {
    const list = readFileSync(join(data, "..", "docs", "voorbeelden", "waddeneilanden.txt"));
    const link = "#lijst=" + list.toString("base64").replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "") +
      "&naam=waddeneilanden.txt";
    const page = await open(link);
    await page.waitForSelector("#list-note:not([hidden])", { timeout: 5000 }).catch(() => null);
    const note = await page.$eval("#list-note", element => !element.hidden && element.innerText);
    check(note && note.startsWith("Je speelt met de lijst waddeneilanden.txt. Kies in het hoofdmenu"),
          `a list's link says beside the picture what to choose: ${note}`);
    await shoot(page, "list-link-note");
    await page.click("#contrast-switch");
    await page.click("#lists-switch");
    await page.click("#list-link");
    const made = await page.$eval("#link-text", field => field.value);
    check(/index\.html\?palette=contrast#lijst=/.test(made), `with Contrast on, the link carries it: ${made.slice(-90)}`);
    await page.context().close();
  }

  // The light page: index.html alone, from the disk, plays every quiz; the
  // editor comes from its file beside it, and a copy of the page made then
  // holds the editor itself.
  {
    const alone = join(work, "alone");
    cpSync(index, join(alone, "index.html"));
    const quizzes = ["1 1", "2 1", "2 2", "3 1", "3 2", "4 1", "4 2", "5 1", "5 2", "6 1", "6 2"];
    const asked = [];
    for (const keys of quizzes) {
      const context = await browser.newContext();
      const page = watch(await context.newPage(), errors);
      await page.goto("file://" + join(alone, "index.html") + live + encodeURIComponent("Space " + keys));
      await waitForState(page, ["script-done", "error"]);
      const rows = await readRows(page);
      if (rows.some(row => /^Welke? (land|stad) is dit \?$/.test(row)) && rows.some(row => row.startsWith("A - "))) {
        asked.push(keys);
      }
      await context.close();
    }
    check(asked.length === quizzes.length, `index.html alone plays every quiz to its first question (${asked.length} ` +
          `of ${quizzes.length})`);

    const page = await open("");
    await page.click("#lists-switch");
    await page.click("#list-new");
    await page.waitForSelector("#editor:not([hidden])", { timeout: 10000 });
    await page.fill("#editor-search", "Utrecht");
    const found = await page.waitForSelector("#editor-found button", { timeout: 10000 }).then(() => true, () => false);
    check(found, "the editor comes from its file beside the page, gazetteer and all");
    await page.context().close();
    // The copy of a list's page, made without the editor opened first.
    const list = readFileSync(join(data, "..", "docs", "voorbeelden", "waddeneilanden.txt"));
    const withList = await open("#lijst=" + list.toString("base64").replace(/\+/g, "-").replace(/\//g, "_")
      .replace(/=+$/, "") + "&naam=waddeneilanden.txt");
    await withList.click("#lists-switch");
    const download = withList.waitForEvent("download");
    await withList.click("#list-page");
    const copy = join(work, "copy", "zarv-quiz-lijst.html");
    await (await download).saveAs(copy);
    await withList.context().close();
    const copied = watch(await (await browser.newContext()).newPage(), errors);
    await copied.goto("file://" + copy);
    await waitForState(copied, ["running"]);
    await copied.click("#lists-switch");
    await copied.click("#list-new");
    const opened = await copied.waitForSelector("#editor:not([hidden])", { timeout: 10000 }).then(() => true, () => false);
    await copied.fill("#editor-search", "Utrecht");
    const copyFound = await copied.waitForSelector("#editor-found button", { timeout: 10000 }).then(() => true,
                                                                                                     () => false);
    check(opened && copyFound, "a copy of the page made after that holds the editor and the gazetteer itself");
    await copied.context().close();

    const lone = watch(await (await browser.newContext()).newPage(), errors);
    await lone.goto("file://" + join(alone, "index.html"));
    await waitForState(lone, ["running"]);
    await lone.click("#lists-switch");
    await lone.click("#list-new");
    const problem = await lone.waitForSelector("#list-problem:not([hidden])", { timeout: 10000 })
      .then(element => element.innerText(), () => null);
    check(problem && problem.includes("editor.js"), `index.html alone says where the editor is: ${problem}`);
    await shoot(lone, "editor-missing");
    await lone.context().close();
  }

  // 3. Zoom, and a phone on its side.
  const pictureBox = page => page.evaluate(() => {
    const r = document.getElementById("picture").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, ratio: devicePixelRatio };
  });
  {
    const sizes = [];
    for (const zoom of [1, 2, 3]) {
      const page = await open("", { viewport: { width: Math.round(1280 / zoom), height: Math.round(800 / zoom) },
                                    scale: zoom });
      const box = await pictureBox(page);
      sizes.push(Math.round(box.width * box.ratio));
      await shoot(page, `zoom-${zoom * 100}`);
      await page.context().close();
    }
    check(sizes[1] === sizes[0], `at 200 % zoom the picture is as wide in display pixels as at 100 % (${sizes})`);
  }
  {
    const page = await open(live + encodeURIComponent(question) + "&continue=1",
                            { viewport: { width: 844, height: 390 }, scale: 3, touch: true });
    const box = await pictureBox(page);
    const verder = await page.$eval('#pad [data-key="Space"]', b => b.getBoundingClientRect().toJSON());
    check(Math.abs(box.height - 390) < 1 && Math.abs(box.width - 520) < 1,
          `a phone on its side: the picture takes the largest 4:3 box, ${box.width} x ${box.height}`);
    check(verder.bottom <= 390 && verder.right <= 844 && verder.width >= 44,
          `a phone on its side: Verder is in view (${Math.round(verder.left)}, ${Math.round(verder.top)})`);
    await shoot(page, "phone-on-its-side");
    await page.context().close();
  }

  // 4. The pad: Esc apart from the answers in every layout; Esc during a quiz asks first.
  for (const [name, viewport, scale] of [["phone", { width: 390, height: 844 }, 3],
                                         ["phone-on-its-side", { width: 844, height: 390 }, 3],
                                         ["tablet-portrait", { width: 768, height: 1024 }, 2],
                                         ["tablet-landscape", { width: 1024, height: 768 }, 2],
                                         ["chromebook", { width: 1366, height: 768 }, 1]]) {
    const page = await open(live + encodeURIComponent(question) + "&continue=1", { viewport, scale, touch: true });
    const boxes = await page.$$eval("#pad button", buttons => Object.fromEntries(buttons.map(b =>
      [b.dataset.key, b.getBoundingClientRect().toJSON()])));
    const apart = ["a", "b", "c"].map(key => {
      const [e, k] = [boxes.Esc, boxes[key]];
      const gapX = Math.max(k.left - e.right, e.left - k.right);
      const gapY = Math.max(k.top - e.bottom, e.top - k.bottom);
      return Math.max(gapX, gapY) >= Math.min(k.width, k.height);
    });
    check(apart.every(Boolean), `${name}: Esc stands a button or more from a, b and c (${apart})`);
    await shoot(page, "pad-" + name);
    if (name === "phone") {
      const before = await canvasHash(page);
      await page.tap('#pad [data-key="Esc"]');
      await page.waitForTimeout(300);
      const asked = await page.$eval("#stop-question", q => !q.hidden && q.innerText);
      check(asked && (await canvasHash(page)) === before, `a tap on Esc during a quiz asks first: ${asked}`);
      await shoot(page, "pad-phone-stop-question");
      await page.tap("#stop-no");
      await page.waitForTimeout(300);
      check(await page.$eval("#stop-question", q => q.hidden) && (await canvasHash(page)) === before,
            "\"Nee, verder\": the quiz goes on");
      await page.tap('#pad [data-key="Esc"]');
      await page.tap("#stop-yes");
      await page.waitForTimeout(500);
      const rows = await readRows(page);
      check(rows.some(row => row.startsWith("1 - ZARV NEDERLAND")), `"Ja, stoppen": back at the menu ${rows[1]}`);
    }
    await page.context().close();
  }

  // 5. The focus ring, and forced colours.
  {
    const page = await open("");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Shift+Tab");
    const ring = await page.$eval("#picture", p => p.matches(":focus-visible") && getComputedStyle(p).outlineStyle);
    check(ring === "solid", `the picture in focus has a ring (${ring})`);
    await page.emulateMedia({ forcedColors: "active" });
    await page.click("#contrast-switch");
    const border = await page.$eval("#contrast-switch", b => getComputedStyle(b).borderTopStyle);
    check(border === "double", `in forced colours a pressed switch has a double border (${border})`);
    await page.context().close();
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
// index.html alone cannot load the editor's file: that one is expected.
const unexpected = errors.filter(text => !/editor\.js|ERR_FILE_NOT_FOUND/.test(text));
check(unexpected.length === 0, "no other error in the pages' consoles " + JSON.stringify(unexpected.slice(0, 3)));
console.log(`${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
process.exit(failures.length ? 1 : 0);
