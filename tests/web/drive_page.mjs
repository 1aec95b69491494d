// Drives the browser build in Debian's chromium: replays scenes through the
// page's ?clock=&keys=, plays with real key events, and writes what the
// canvas showed as raw RGBA files.
// Usage: node drive_page.mjs PLAN.json  (see web_test.py); prints a JSON result.
import { chromium } from "playwright-core";
import { readFileSync, writeFileSync } from "node:fs";
import { execFileSync } from "node:child_process";

const plan = JSON.parse(readFileSync(process.argv[2], "utf8"));

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync"],
});
const result = { scenes: {}, real: [], errors: [] };

async function openPage(query) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 1000 } });
  page.on("console", message => {
    if (message.type() === "error") result.errors.push(message.text());
  });
  page.on("pageerror", error => result.errors.push(String(error)));
  await page.goto(plan.url + query);
  return page;
}

async function canvasTo(page, path) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  writeFileSync(path, Buffer.from(base64, "base64"));
}


for (const scene of plan.scenes) {
  const query = "?clock=" + encodeURIComponent(scene.clock) + "&keys=" + encodeURIComponent(scene.keys);
  const page = await openPage(query);
  await page.waitForFunction(
    () => ["script-done", "ended"].includes(document.getElementById("screen").dataset.state), null,
    { timeout: 30000 });
  const path = `${plan.out}/${scene.name}.rgba`;
  await canvasTo(page, path);
  result.scenes[scene.name] = {
    path,
    state: await page.evaluate(() => document.getElementById("screen").dataset.state),
    exit: await page.evaluate(() => document.getElementById("screen").dataset.exit ?? null),
  };
  await page.close();
}

// Real keys, as a player types them; each step waits for the canvas to change.
{
  const page = await openPage("");
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  result.focused = focused;
  result.title = await page.title();
  await page.waitForTimeout(300);
  const canvasHash = () => page.evaluate(() => {
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    let h = 0;
    for (let i = 0; i < data.length; i += 4) h = (h * 31 + data[i] + data[i + 1] * 7 + data[i + 2] * 13) | 0;
    return h;
  });
  for (const step of plan.real_keys) {
    const before = await canvasHash();
    await page.keyboard.press(step.key);
    if (step.shot) {
      const deadline = Date.now() + 5000;
      while ((await canvasHash()) === before && Date.now() < deadline) await page.waitForTimeout(50);
      await page.waitForTimeout(200);
      const path = `${plan.out}/real-${step.shot}.rgba`;
      await canvasTo(page, path);
      result.real.push({ name: step.shot, path });
    } else {
      await page.waitForTimeout(200);
    }
  }
  result.final_state = await page.evaluate(() => document.getElementById("screen").dataset.state ?? null);
  await page.close();
}

await browser.close();
console.log(JSON.stringify(result));
