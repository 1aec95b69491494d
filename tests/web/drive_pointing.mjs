// Drives the page for pointing_test.py: for each layout of the plan, opens
// the page at a pointing question, taps or clicks the picture at the PC
// pixels asked, and after each tap keeps the canvas (raw RGBA), the screen
// text and the stored results rows. Then "Oefen je fouten": a replayed quiz
// with wrong answers, the offer, its list played by taps on each place until
// none is wrong. Prints what it saw as one JSON line.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { canvasTo, launchChromium, waitForState, watch } from "./page_tools.mjs";

const plan = JSON.parse(readFileSync(process.argv[2], "utf8"));
const browser = await launchChromium();
const result = { layouts: {}, errors: [] };
const shoot = (page, name) => plan.shots && page.screenshot({ path: join(plan.shots, name + ".png") });
const screenText = page => page.$$eval("#screen-text p", rows => rows.map(row => row.textContent).join("\n"));
try {
  for (const device of plan.layouts) {
    const context = await browser.newContext({ viewport: device.viewport, hasTouch: device.touch });
    // The pupil's Naam as the results panel keeps it, and the switch as remembered.
    await context.addInitScript(storage => {
      for (const [name, value] of Object.entries(storage)) localStorage.setItem(name, value);
    }, device.storage);
    const page = watch(await context.newPage(), result.errors);
    await page.goto(plan.url + device.query);
    await waitForState(page, ["running"]);
    await page.waitForTimeout(500);
    const seen = { mode_pressed: await page.getAttribute("#mode-switch", "aria-pressed"), taps: [] };
    const question = join(plan.out, device.name + "-question.rgba");
    await canvasTo(page, question);
    seen.question = question;
    await shoot(page, device.name + "-question");
    for (const [i, [x, y]] of device.points.entries()) {
      const box = await page.locator("#picture").boundingBox();
      const at = { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 };
      if (device.touch) await page.touchscreen.tap(at.x, at.y);
      else await page.mouse.click(at.x, at.y);
      await page.waitForTimeout(500);
      const canvas = join(plan.out, `${device.name}-tap-${i}.rgba`);
      await canvasTo(page, canvas);
      await shoot(page, `${device.name}-tap-${i}`);
      seen.taps.push({ canvas, text: await screenText(page), box });
    }
    seen.results = await page.evaluate(() => localStorage.getItem("zarv-resultaten"));
    result.layouts[device.name] = seen;
    await context.close();
  }
  if (plan.practice) result.practice = await practise(plan.practice);
} finally {
  await browser.close();
}
console.log(JSON.stringify(result));

async function practise(practice) {
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = watch(await context.newPage(), result.errors);
  await page.goto(plan.url + practice.query);
  await waitForState(page, ["running"]);
  await page.waitForSelector("#practice:not([hidden])", { timeout: 10000 });
  const seen = { offer: await page.textContent("#practice-text") };
  await shoot(page, "practice-offer");
  await page.click("#practice-play");
  await page.waitForURL(/#lijst=/);
  await waitForState(page, ["running"]);
  await page.waitForTimeout(500);
  const address = new URL(page.url());
  seen.mode = address.searchParams.get("mode");
  const list = new URLSearchParams(address.hash.slice(1));
  seen.list = Buffer.from(list.get("lijst").replace(/-/g, "+").replace(/_/g, "/"), "base64").toString("utf8");
  seen.inUse = await page.textContent("#list-note");
  // The list's places by name: each question is tapped on its marker's centre.
  const places = new Map(seen.list.split("\r\n").slice(2).filter(Boolean).map(line => {
    const [, name, x, y] = /^"(.*)",(\d+),(\d+)$/.exec(line);
    return [name, [Number(x) + 3, Number(y) + 3]];
  }));
  const tap = async ([x, y]) => {
    const box = await page.locator("#picture").boundingBox();
    await page.mouse.click(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
    await page.waitForTimeout(400);
  };
  await page.keyboard.press("Space");
  await page.waitForTimeout(1500);
  await page.keyboard.press("1");
  seen.asked = [];
  seen.verdicts = [];
  for (let i = 0; i < places.size; ++i) {
    await page.waitForFunction(() => /Waar ligt .* \?/.test(document.getElementById("screen-text").textContent),
                               null, { timeout: 10000 });
    const asked = /Waar ligt (.*) \?/.exec(await page.textContent("#screen-text"))[1];
    seen.asked.push(asked);
    if (!places.has(asked)) break;
    await tap(places.get(asked));
    seen.verdicts.push(/!!! GOED !!!|Fout[^\n]*/.exec(await page.textContent("#screen-text"))?.[0] ?? "");
    await tap([100, 300]); // Verder
  }
  await page.waitForTimeout(500);
  seen.offer_after = await page.$eval("#practice", offer => !offer.hidden);
  await shoot(page, "practice-done");
  await context.close();
  return seen;
}
