// The page's cost while the main menu animates, beside a page that does
// nothing but run an empty requestAnimationFrame loop, measured side by side
// in Debian's chromium from the main thread's busy time (DevTools metrics).
// Usage: node measure_idle.mjs INDEX_HTML [SECONDS]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";

const index = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({
  executablePath,
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync"],
});

async function busyShare(page) {
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const taskTime = async () =>
    (await session.send("Performance.getMetrics")).metrics.find(m => m.name === "TaskDuration").value;
  return { session, taskTime };
}

const quiz = await browser.newPage();
await quiz.goto("file://" + index);
await quiz.waitForTimeout(1000);
await quiz.keyboard.press("Space"); // the animated main menu
const empty = await browser.newPage();
await empty.setContent("<script>function loop() { requestAnimationFrame(loop); } loop();</script>");
const a = await busyShare(quiz);
const b = await busyShare(empty);
const [a0, b0, t0] = [await a.taskTime(), await b.taskTime(), Date.now()];
await new Promise(resolve => setTimeout(resolve, seconds * 1000));
const [a1, b1, t1] = [await a.taskTime(), await b.taskTime(), Date.now()];
const wall = (t1 - t0) / 1000;
const quizShare = (a1 - a0) / wall;
const emptyShare = (b1 - b0) / wall;
console.log(`main-thread busy time, animated menu: ${(100 * quizShare).toFixed(2)} % of a core`);
console.log(`main-thread busy time, empty requestAnimationFrame loop: ${(100 * emptyShare).toFixed(2)} % of a core`);
console.log(`ratio: ${(quizShare / emptyShare).toFixed(2)}`);
await browser.close();
