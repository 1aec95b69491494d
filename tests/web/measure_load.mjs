// A pupil's first visit, measured in Debian's chromium against the test
// server (page_server.mjs) throttled as a slow school link: 1.6 Mbit/s, and
// 150 ms before every answer (a benchmark, run by `make bench`; nothing here
// is a test).
//
// 1. What a first visit transfers: every byte the server sends, gzipped as
//    a school's server sends it, until the service worker has kept the page
//    (and a second before and after), file by file.
// 2. Load to the first drawn frame (the mark "first-frame") over that link,
//    against the wire time of the page's own bytes (the delay and
//    index.html's gzipped bytes at the link's rate).
// 3. Load to the first drawn frame from the disk, against emscripten's
//    smallest page built with Asyncify by the same emcc: at full speed and
//    with the CPU slowed down 4 times.
// Each the median of several fresh visits.
//
// Usage: node measure_load.mjs WEB_DIR [LOADS]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { readFileSync } from "node:fs";
import { chromiumArgs, chromiumPath } from "./page_tools.mjs";
import { startServer } from "./page_server.mjs";

const webDir = process.argv[2];
const loads = Number(process.argv[3] || 7);
const here = dirname(fileURLToPath(import.meta.url));
const rate = 1.6e6;
const delay = 150;
const work = mkdtempSync(join(tmpdir(), "zarv-load-"));

// The smallest emscripten page with Asyncify: one frame drawn from
// WebAssembly memory, in one file, as the quiz's page is.
const smallest = join(work, "smallest");
execFileSync("mkdir", ["-p", smallest]);
writeFileSync(join(work, "shell.html"), `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="screen" width="640" height="480"></canvas>{{{ SCRIPT }}}</body></html>`);
execFileSync("emcc", ["-Oz", "-sSINGLE_FILE=1", "-sFILESYSTEM=0", "-sENVIRONMENT=web", "-sMINIFY_HTML=0", "-sASYNCIFY",
                      "--shell-file", join(work, "shell.html"), join(here, "minimal_page.c"),
                      "-o", join(smallest, "index.html")],
             { env: { ...process.env, NODE_PATH: "/usr/share/nodejs" }, stdio: "ignore" });

const headers = name => (["index.html", "service-worker.js", "manifest.webmanifest"].includes(name)
  ? { "Cache-Control": "no-cache" } : {});

async function visit(folder, slowdown) {
  const server = await startServer({ folder, headers, gzip: true, rate, delay });
  const context = await chromium.launchPersistentContext(mkdtempSync(join(work, "profile-")), {
    executablePath: chromiumPath(), args: chromiumArgs, viewport: { width: 1366, height: 768 },
  });
  const page = context.pages()[0] || await context.newPage();
  if (slowdown > 1) {
    const session = await context.newCDPSession(page);
    await session.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
  }
  await page.goto(server.url(), { waitUntil: "commit" });
  await page.waitForFunction(() => performance.getEntriesByName("first-frame").length > 0, null, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => performance.getEntriesByName("first-frame")[0].startTime);
  // The rest of the visit: the worker keeps the page.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 })
    .catch(() => {});
  await page.waitForTimeout(1000);
  const sent = {};
  for (const entry of server.log) sent[entry.path] = (sent[entry.path] || 0) + entry.bytes;
  await context.close();
  await server.close();
  return { firstFrame, sent };
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = bytes => (bytes / 1024).toFixed(1) + " KB";
console.log(`cores: ${execFileSync("nproc").toString().trim()}; link: ${rate / 1e6} Mbit/s, ${delay} ms`);

const first = await visit(webDir, 1);
const total = Object.values(first.sent).reduce((a, b) => a + b, 0);
console.log(`a first visit transfers ${kb(total)} gzipped: ` +
            Object.entries(first.sent).map(([path, bytes]) => `${path} ${kb(bytes)}`).join(", "));
const pageBytes = gzipSync(readFileSync(join(webDir, "index.html")), { level: 9 }).length;
const wire = delay + (pageBytes * 8 * 1000) / rate;
{
  const times = [];
  for (let i = 0; i < loads; ++i) times.push((await visit(webDir, 1)).firstFrame);
  const p = median(times);
  console.log(`over the link, load to the first drawn frame (median of ${loads}): ${p.toFixed(0)} ms, ` +
              `wire time of its ${kb(pageBytes)} ${wire.toFixed(0)} ms, ratio ${(p / wire).toFixed(2)}`);
}

const browser = await chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs });
async function fromDisk(path, slowdown) {
  const page = await browser.newPage({ viewport: { width: 1366, height: 768 } });
  if (slowdown > 1) {
    const session = await page.context().newCDPSession(page);
    await session.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
  }
  await page.goto("file://" + path);
  await page.waitForFunction(() => performance.getEntriesByName("first-frame").length > 0, null, { timeout: 30000 });
  const at = await page.evaluate(() => performance.getEntriesByName("first-frame")[0].startTime);
  await page.close();
  return at;
}
for (const slowdown of [1, 4]) {
  const page = [];
  const reference = [];
  for (let i = 0; i < 3 * loads; ++i) {
    page.push(await fromDisk(join(webDir, "index.html"), slowdown));
    reference.push(await fromDisk(join(smallest, "index.html"), slowdown));
  }
  const p = median(page);
  const r = median(reference);
  console.log(`from the disk, CPU slowed ${slowdown}x, load to the first drawn frame (median of ${3 * loads}): ` +
              `page ${p.toFixed(1)} ms, smallest Asyncify page ${r.toFixed(1)} ms, ratio ${(p / r).toFixed(2)}`);
}
await browser.close();
