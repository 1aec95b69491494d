// What the drivers of the page share: Debian's chromium, the page's
// data-state, the canvas as raw RGBA, and the errors in the pages' consoles.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";

export const chromiumArgs = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                             "--disable-component-update", "--disable-sync"];

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

export const launchChromium = () => chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs });

// Collects what a page says is wrong into `errors`.
export function watch(page, errors) {
  page.on("console", message => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", error => errors.push(String(error)));
  return page;
}

export const state = page => page.evaluate(() => document.getElementById("screen").dataset.state ?? null);

export async function waitForState(page, states, timeout = 30000) {
  await page.waitForFunction(wanted => wanted.includes(document.getElementById("screen").dataset.state), states,
                             { timeout });
}

export async function canvasTo(page, path) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  writeFileSync(path, Buffer.from(base64, "base64"));
}
