// Drives the page's Klasoverzicht in Debian's chromium as class_test.py plans
// it, and prints what it saw as one JSON line: the page's own results file
// of a replayed script; the class's files opened in the panel, its tables,
// its merged file, and the panel printed.
//
// Usage: node drive_class.mjs PLAN.json
import { copyFileSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { launchChromium, waitForState, watch } from "./page_tools.mjs";

const plan = JSON.parse(readFileSync(process.argv[2], "utf8"));
const result = { errors: [] };
const folder = join(plan.out, "downloads");
mkdirSync(folder);
const browser = await launchChromium();

async function openPage(url, viewport = { width: 1366, height: 768 }) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  const page = watch(await context.newPage(), result.errors);
  await page.goto(url);
  return page;
}

async function downloaded(page, selector) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
  const path = join(folder, download.suggestedFilename());
  await download.saveAs(path);
  return { path, name: download.suggestedFilename() };
}

async function shoot(page, name) {
  if (plan.shots) await page.screenshot({ path: join(plan.shots, name + ".png"), fullPage: true });
}

// The page's file: a pupil's name, then a replayed script, then the download.
{
  const page = await openPage(plan.url);
  await waitForState(page, ["running"]);
  await page.click("#results-switch");
  await page.fill("#results-name", plan.page_pupil);
  await page.goto(plan.url + plan.page_query);
  await waitForState(page, ["ended", "script-done"]);
  if (await page.isHidden("#results")) await page.click("#results-switch");
  // In a folder of its own, under the name the page gave it.
  const file = await downloaded(page, "#results-csv");
  mkdirSync(join(plan.out, "pupil"));
  result.page_file = join(plan.out, "pupil", file.name);
  copyFileSync(file.path, result.page_file);
  await page.context().close();
}

// The class's files in the panel.
const tables = page => page.evaluate(() => {
  // A pupil's cell: the name, and how many quizzes; a date: the day and the time.
  const texts = row => [...row.children].flatMap(cell => cell.tagName === "TH" && cell.querySelector(".count")
    ? [cell.querySelector("strong").textContent, cell.querySelector(".count").textContent]
    : [cell.classList.contains("when") ? cell.innerText.replace("\n", " ") : cell.textContent]);
  return {
    hardest: [...document.querySelectorAll("#klas-hardest tbody tr")].map(texts),
    others: [...document.querySelectorAll("#klas-places tbody tr")].map(texts),
    pupils: [...document.querySelectorAll("#klas-pupils tbody")].map(body => [...body.rows].map(texts)),
    files: [...document.querySelectorAll("#klas-files li")].map(li => li.textContent),
    summary: document.getElementById("klas-summary").textContent,
  };
});
{
  const page = await openPage(plan.url);
  await waitForState(page, ["running"]);
  await page.click("#results-switch");
  await page.click("#klas-switch");
  // Its code comes with the teacher's part beside the page.
  await page.waitForSelector("#klas-open:not([disabled])");
  result.empty = await page.isVisible("#klas-empty");
  const files = [plan.window_file, result.page_file, plan.old_file];
  // Two by the picker, the third dropped on the panel.
  await page.setInputFiles("#klas-file", files.slice(0, 2));
  await page.waitForFunction(() => document.querySelectorAll("#klas-files li").length === 2);
  const old = readFileSync(plan.old_file, "latin1");
  const transfer = await page.evaluateHandle(([text, name]) => {
    const data = new DataTransfer();
    data.items.add(new File([Uint8Array.from(text, c => c.charCodeAt(0))], name, { type: "text/csv" }));
    return data;
  }, [old, plan.old_file.split("/").pop()]);
  await page.dispatchEvent("#klas", "drop", { dataTransfer: transfer });
  await page.waitForFunction(() => document.querySelectorAll("#klas-files li").length === 3);
  result.shown = await tables(page);
  result.merged = await downloaded(page, "#klas-csv");
  // A file opened a second time adds nothing.
  await page.setInputFiles("#klas-file", plan.window_file);
  await page.waitForFunction(() => document.querySelectorAll("#klas-files li").length === 4);
  result.again = await tables(page);
  result.merged_again = await downloaded(page, "#klas-csv");
  await page.evaluate(() => document.getElementById("klas").scrollIntoView());
  await shoot(page, "class-overview");
  // The whole panel, on a screen tall enough for it.
  if (plan.shots) {
    await page.setViewportSize({ width: 1800, height: 1750 });
    await page.locator("#klas").screenshot({ path: join(plan.shots, "class-overview-panel.png") });
    await page.setViewportSize({ width: 1366, height: 768 });
  }
  // Printed from the panel's own button: the panel alone.
  await page.evaluate(() => {
    window.print = () => {};
  });
  await page.click("#klas-print");
  await page.emulateMedia({ media: "print" });
  const shown = selector => page.evaluate(s => {
    const found = document.querySelector(s);
    return found !== null && getComputedStyle(found).display !== "none" && found.getClientRects().length > 0;
  }, selector);
  result.printed = { klas: await shown("#klas"), results: await shown("#results"), picture: await shown("#stage"),
                     buttons: await shown("#klas .buttons"), hardest: await shown("#klas-hardest"),
                     width: await page.evaluate(() => document.getElementById("klas").getBoundingClientRect().width) };
  await shoot(page, "class-overview-printed");
  if (plan.shots) {
    // Making a PDF ends with the browser's afterprint: the button, hidden
    // on paper, asks again.
    const print = () => page.evaluate(() => document.getElementById("klas-print").click());
    await print();
    await page.pdf({ path: join(plan.shots, "class-overview.pdf"), format: "A4" });
    await print();
    // The sheet as the PDF lays it out: A4's width at 96 CSS pixels an inch,
    // less the printer's margins.
    await page.setViewportSize({ width: 718, height: 1047 });
    await shoot(page, "class-overview-a4");
    await page.setViewportSize({ width: 1366, height: 768 });
  }
  await page.emulateMedia({ media: "screen" });
  await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
  await page.emulateMedia({ media: "print" });
  result.printed_after = { klas: await shown("#klas"), results: await shown("#results") };
  await page.context().close();
}

await browser.close();
console.log(JSON.stringify(result));
