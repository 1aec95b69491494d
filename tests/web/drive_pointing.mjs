// Drives the page for pointing_test.py: for each layout of the plan, opens
// the page at a pointing question, taps or clicks the picture at the PC
// pixels asked, and after each tap keeps the canvas (raw RGBA), the screen
// text and the stored results rows. Prints what it saw as one JSON line.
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
} finally {
  await browser.close();
}
console.log(JSON.stringify(result));
