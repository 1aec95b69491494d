// The page's cost, measured in Debian's chromium beside reference pages of
// our own (a benchmark, run by `make bench`; nothing here is a test):
//
// 1. Main-thread busy time (DevTools' TaskDuration) while the title and the
//    main menu animate, against a page that puts one changed 640-pixel row
//    per frame into a 640 x 480 canvas, both open side by side for the same
//    seconds; the median of several rounds, at a Chromebook's 1366 x 768
//    (where the picture is drawn sharp through a second canvas) and at
//    1600 x 1200 (a whole multiple); at full speed, and with the CPU slowed
//    down 6 times (DevTools' throttling, on both pages), as on a school's
//    oldest laptops.
// 2. Load to the first drawn frame (the mark "first-frame", set where a frame
//    is first drawn), against a minimal page that draws one frame into a
//    640 x 480 canvas, and against the smallest emscripten page that does so
//    (when emcc is there to build it); the median of interleaved loads.
//
// Usage: node measure_idle.mjs INDEX_HTML [SECONDS] [ROUNDS] [LOADS]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const index = process.argv[2];
const seconds = Number(process.argv[3] || 8);
const rounds = Number(process.argv[4] || 3);
const loads = Number(process.argv[5] || 21);
const here = dirname(fileURLToPath(import.meta.url));
const executablePath = execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
  .toString().trim();
const browser = await chromium.launch({
  executablePath,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync"],
});

const work = mkdtempSync(join(tmpdir(), "zarv-measure-"));
const rowPage = join(work, "one-row.html");
writeFileSync(rowPage, `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas>
<script>
  const context = document.getElementById("screen").getContext("2d");
  const row = new ImageData(640, 1);
  let colour = 0;
  function frame() {
    colour = (colour + 1) % 16;
    for (let i = 0; i < row.data.length; i += 4) {
      row.data[i] = colour * 16; row.data[i + 1] = 255 - colour * 16; row.data[i + 2] = 128; row.data[i + 3] = 255;
    }
    context.putImageData(row, 0, Math.floor(Math.random() * 440));
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
</script></body></html>`);
const minimalPage = join(work, "minimal.html");
writeFileSync(minimalPage, `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas>
<script>
  requestAnimationFrame(() => {
    const context = document.getElementById("screen").getContext("2d");
    context.putImageData(new ImageData(640, 480), 0, 0);
    performance.mark("first-frame");
  });
</script></body></html>`);

// The smallest emscripten page: its runtime (without a file system, as the
// quiz has none) in one file, drawing one frame from WebAssembly memory.
let emscriptenPage = null;
try {
  const shell = join(work, "shell.html");
  writeFileSync(shell, `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas>{{{ SCRIPT }}}</body></html>`);
  emscriptenPage = join(work, "emscripten.html");
  execFileSync("emcc", ["-Oz", "-sSINGLE_FILE=1", "-sFILESYSTEM=0", "-sENVIRONMENT=web", "-sMINIFY_HTML=0",
                        "--shell-file", shell,
                        join(here, "minimal_page.c"), "-o", emscriptenPage],
               { env: { ...process.env, NODE_PATH: "/usr/share/nodejs" }, stdio: "ignore" });
} catch (error) {
  emscriptenPage = null;
}

async function taskTimer(page) {
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  return async () => (await session.send("Performance.getMetrics")).metrics.find(m => m.name === "TaskDuration").value;
}

async function slowedDown(page, slowdown) {
  if (slowdown === 1) return;
  const session = await page.context().newCDPSession(page);
  await session.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
}

async function busyShares(viewport, screen, slowdown) {
  const quiz = await browser.newPage({ viewport });
  await slowedDown(quiz, slowdown);
  await quiz.goto("file://" + index);
  await quiz.waitForTimeout(1000);
  if (screen === "menu") {
    await quiz.keyboard.press("Space"); // the animated main menu
    await quiz.waitForTimeout(500);
  }
  const reference = await browser.newPage({ viewport });
  await slowedDown(reference, slowdown);
  await reference.goto("file://" + rowPage);
  await reference.waitForTimeout(500);
  const quizTime = await taskTimer(quiz);
  const referenceTime = await taskTimer(reference);
  const [q0, r0, t0] = [await quizTime(), await referenceTime(), Date.now()];
  await new Promise(resolve => setTimeout(resolve, seconds * 1000));
  const [q1, r1, t1] = [await quizTime(), await referenceTime(), Date.now()];
  await quiz.close();
  await reference.close();
  const wall = (t1 - t0) / 1000;
  return { quiz: (q1 - q0) / wall, reference: (r1 - r0) / wall };
}

async function firstFrame(url, viewport) {
  const page = await browser.newPage({ viewport });
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("first-frame").length > 0, null, { timeout: 10000 });
  const at = await page.evaluate(() => performance.getEntriesByName("first-frame")[0].startTime);
  await page.close();
  return at;
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percent = share => (100 * share).toFixed(2) + " %";

console.log(`cores: ${execFileSync("nproc").toString().trim()}`);
const screens = (process.env.ZARV_MEASURE_SCREENS || "title menu").split(" ");
for (const screen of screens) {
  for (const slowdown of [1, 6]) {
    for (const viewport of [{ width: 1366, height: 768 }, { width: 1600, height: 1200 }]) {
      const measured = [];
      for (let round = 0; round < rounds; ++round) measured.push(await busyShares(viewport, screen, slowdown));
      const ratio = median(measured.map(m => m.quiz / m.reference));
      console.log(`viewport ${viewport.width} x ${viewport.height}, CPU slowed ${slowdown}x, main-thread busy ` +
                  `time at the animated ${screen} (median of ${rounds} x ${seconds} s): ` +
                  `page ${percent(median(measured.map(m => m.quiz)))}, ` +
                  `one-row page ${percent(median(measured.map(m => m.reference)))}, ratio ${ratio.toFixed(2)} ` +
                  `(rounds: ${measured.map(m => (m.quiz / m.reference).toFixed(2)).join(", ")})`);
    }
  }
}
if (process.env.ZARV_MEASURE_SCREENS) {
  await browser.close();
  process.exit(0);
}
const viewport = { width: 1366, height: 768 };
const times = { page: [], minimal: [], emscripten: [] };
for (let i = 0; i < loads; ++i) {
  times.page.push(await firstFrame("file://" + index, viewport));
  times.minimal.push(await firstFrame("file://" + minimalPage, viewport));
  if (emscriptenPage) times.emscripten.push(await firstFrame("file://" + emscriptenPage, viewport));
}
const page = median(times.page);
const minimal = median(times.minimal);
let line = `load to the first drawn frame (median of ${loads}): page ${page.toFixed(1)} ms, ` +
           `minimal page ${minimal.toFixed(1)} ms, ratio ${(page / minimal).toFixed(2)}`;
if (emscriptenPage) {
  const smallest = median(times.emscripten);
  line += `; smallest emscripten page ${smallest.toFixed(1)} ms, ratio ${(page / smallest).toFixed(2)}`;
}
console.log(line);
await browser.close();
