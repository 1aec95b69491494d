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

// What each watched page has said in its console, for a wait that fails.
const said = new WeakMap();

// Collects what a page says is wrong into `errors`; its warnings too (why
// the page refused to play), for a failed wait's report only.
export function watch(page, errors = []) {
  const console = [];
  said.set(page, console);
  page.on("console", message => {
    if (message.type() === "error") errors.push(message.text());
    if (message.type() === "error" || message.type() === "warning") console.push(message.text());
  });
  page.on("pageerror", error => {
    errors.push(String(error));
    console.push(String(error));
  });
  return page;
}

export const state = page => page.evaluate(() => document.getElementById("screen").dataset.state ?? null);

// Waits for one of `states`. A page that cannot play (data-state "error")
// fails the wait at once, and a failed wait says what the page showed and
// what its console said, not only that time ran out.
export async function waitForState(page, states, timeout = 30000) {
  try {
    await page.waitForFunction(wanted => [...wanted, "error"].includes(document.getElementById("screen").dataset.state),
                               states, { timeout });
  } catch (error) {
    throw new Error(`${String(error.message).split("\n")[0]} waiting for ${states.join(" or ")}; ` +
                    await whyNot(page));
  }
  if (!states.includes("error") && await state(page) === "error") {
    throw new Error(`the page cannot play, waiting for ${states.join(" or ")}; ${await whyNot(page)}`);
  }
}

async function whyNot(page) {
  const shown = await page.evaluate(() => ({
    state: document.getElementById("screen")?.dataset.state ?? null,
    message: document.getElementById("message")?.hidden === false
      ? document.getElementById("message").textContent.replace(/\s+/g, " ").trim() : "",
  })).catch(error => ({ state: "unknown", message: String(error) }));
  const errors = said.get(page) ?? [];
  return `its state: ${shown.state}` + (shown.message ? `; it says: ${shown.message}` : "") +
         `; its console: ${errors.length ? errors.slice(-10).join(" | ") : "nothing"}`;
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
