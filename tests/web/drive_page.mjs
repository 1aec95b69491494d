// Drives the browser build in Debian's chromium as web_test.py plans it, and
// prints what it saw as one JSON line. Canvases are written as raw RGBA files.
//
// - scenes: replays through ?clock=&keys=; the canvas and its data-state;
// - refusals: settings the page cannot use; state, message, and no game;
// - real keys: a player's key presses; a held key; the contrast palette;
// - layouts: phone, tablets and a Chromebook, by touch or not: where the
//   picture, the switches and the touch pad lie; a quiz played by taps, the
//   canvas compared after every tap with the headless host's screen;
// - served over HTTP on 127.0.0.1 (a server of its own, here): the manifest,
//   installability, the service worker, and a reload with the server gone.
//
// Usage: node drive_page.mjs PLAN.json
import { chromium } from "playwright-core";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync } from "node:fs";
import { extname, join } from "node:path";
import { canvasTo, chromiumArgs, chromiumPath, launchChromium, state, waitForState, watch as watchInto }
  from "./page_tools.mjs";

const plan = JSON.parse(readFileSync(process.argv[2], "utf8"));
const result = { scenes: {}, refusals: {}, real: [], layouts: {}, errors: [] };

const browser = await launchChromium();
const watch = page => watchInto(page, result.errors);

async function openPage(query, options = {}) {
  const context = options.context ||
    await browser.newContext({ viewport: options.viewport || { width: 1280, height: 1000 } });
  const page = watch(await context.newPage());
  await page.goto((options.url || plan.url) + query);
  return page;
}

// The same hash in the page and here: red, green and blue of every pixel.
function hashOf(rgba) {
  let h = 2166136261;
  for (let i = 0; i < rgba.length; i += 4) {
    for (let k = 0; k < 3; ++k) h = Math.imul(h ^ rgba[i + k], 16777619) >>> 0;
  }
  return h;
}
const canvasHash = page => page.evaluate(() => {
  const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
  let h = 2166136261;
  for (let i = 0; i < data.length; i += 4) {
    for (let k = 0; k < 3; ++k) h = Math.imul(h ^ data[i + k], 16777619) >>> 0;
  }
  return h;
});

// Whether the canvas in view shows #screen's pixels: the same, or each
// doubled (the sharp picture's second canvas).
const shownIsScreen = page => page.evaluate(() => {
  const pixels = canvas => new Uint32Array(canvas.getContext("2d").getImageData(0, 0, canvas.width,
                                                                               canvas.height).data.buffer);
  const screen = pixels(document.getElementById("screen"));
  const shown = [...document.querySelectorAll("#picture canvas")].filter(canvas => !canvas.hidden);
  if (shown.length !== 1 || shown[0].id === "screen") return false;
  const scale = shown[0].width / 640;
  const seen = pixels(shown[0]);
  for (let y = 0; y < 480 * scale; ++y) {
    for (let x = 0; x < 640 * scale; ++x) {
      if (seen[y * 640 * scale + x] !== screen[Math.floor(y / scale) * 640 + Math.floor(x / scale)]) return false;
    }
  }
  return true;
});

// Waits until the canvas shows the expected screen; false after the timeout.
async function showsSoon(page, expectedPath, timeout = 5000) {
  const wanted = hashOf(readFileSync(expectedPath));
  const deadline = Date.now() + timeout;
  for (;;) {
    if ((await canvasHash(page)) === wanted) return true;
    if (Date.now() > deadline) return false;
    await page.waitForTimeout(25);
  }
}

// Where the page's things lie, in CSS pixels.
const layoutOf = page => page.evaluate(() => {
  const box = element => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const picture = document.getElementById("picture");
  const shown = [...picture.querySelectorAll("canvas")].filter(canvas => !canvas.hidden);
  const pad = document.getElementById("pad");
  return {
    viewport: { width: innerWidth, height: innerHeight },
    picture: box(picture),
    shown: shown.map(canvas => ({ id: canvas.id, box: box(canvas), width: canvas.width,
                                  rendering: getComputedStyle(canvas).imageRendering })),
    padShown: !pad.hidden,
    buttons: [...document.querySelectorAll("button")].filter(b => b.offsetParent !== null)
      .map(b => ({ key: b.dataset.key ?? null, id: b.id || null, text: b.textContent, box: box(b) })),
    padKeys: [...pad.querySelectorAll("button")].map(b => b.dataset.key),
    focused: document.activeElement ? document.activeElement.id : null,
  };
});

async function shoot(page, name) {
  if (plan.shots) await page.screenshot({ path: join(plan.shots, name + ".png") });
}

// 1. Replayed scenes.
for (const scene of plan.scenes) {
  const query = "?clock=" + encodeURIComponent(scene.clock) + "&keys=" + encodeURIComponent(scene.keys);
  const page = await openPage(query);
  await waitForState(page, ["script-done", "ended", "error"]);
  const path = `${plan.out}/${scene.name}.rgba`;
  await canvasTo(page, path);
  result.scenes[scene.name] = {
    path,
    state: await state(page),
    exit: await page.evaluate(() => document.getElementById("screen").dataset.exit ?? null),
  };
  await page.context().close();
}

// 2. Settings the page cannot use, and a browser without what the page needs.
for (const refusal of plan.refusals) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  if (refusal.without) await context.addInitScript(name => { delete window[name]; }, refusal.without);
  const page = await openPage(refusal.query, { context });
  await page.waitForTimeout(300);
  await waitForState(page, ["error", "running", "replaying", "script-done", "ended"]);
  await page.waitForTimeout(500);
  result.refusals[refusal.name] = await page.evaluate(() => {
    const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    const message = document.getElementById("message");
    return { state: document.getElementById("screen").dataset.state ?? null, message: message.hidden ? null :
             message.innerText.replace(/\s+/g, " ").trim(), drawn: data.some((v, i) => i % 4 !== 3 && v !== 0) };
  });
  if (refusal.shot) await shoot(page, refusal.shot);
  await page.context().close();
}

// 3. Real keys, as a player types them; each step waits for the canvas to change.
{
  const page = await openPage("");
  const layout = await layoutOf(page);
  result.focused = layout.focused;
  result.title = await page.title();
  await page.waitForTimeout(300);
  for (const step of plan.real_keys) {
    const before = await canvasHash(page);
    await page.keyboard.press(step.key);
    if (step.shot) {
      const deadline = Date.now() + 5000;
      while ((await canvasHash(page)) === before && Date.now() < deadline) await page.waitForTimeout(50);
      await page.waitForTimeout(200);
      const path = `${plan.out}/real-${step.shot}.rgba`;
      await canvasTo(page, path);
      result.real.push({ name: step.shot, path });
    } else {
      await page.waitForTimeout(200);
    }
  }
  result.final_state = await state(page);
  await page.context().close();
}

// A held key: one key event and ten repeats, at a question.
{
  const page = await openPage(plan.held.query);
  await waitForState(page, ["running"]);
  await page.waitForTimeout(200);
  for (let i = 0; i < 11; ++i) await page.keyboard.down(plan.held.key); // the second on are repeats
  await page.keyboard.up(plan.held.key);
  await page.waitForTimeout(300);
  result.held = await showsSoon(page, plan.held.expected, 3000);
  await page.waitForTimeout(300);
  result.held_stays = result.held && await showsSoon(page, plan.held.expected, 0);
  await page.context().close();
}

// The contrast palette: from the query, and from the switch, remembered.
{
  const colourOne = page => page.evaluate(([x, y]) => [...document.getElementById("screen").getContext("2d")
    .getImageData(x, y, 1, 1).data.slice(0, 3)], plan.contrast.pixel);
  const page = await openPage(plan.contrast.query);
  await waitForState(page, ["script-done"]);
  result.contrast_query = await colourOne(page);
  await page.context().close();

  const plain = await openPage(plan.contrast.plain_query);
  await waitForState(plain, ["script-done"]);
  result.contrast_before = await colourOne(plain);
  const context = plain.context();
  const live = watch(await context.newPage());
  await live.goto(plan.url + plan.contrast.live_query);
  await waitForState(live, ["running"]);
  await live.click("#contrast-switch");
  await live.waitForTimeout(300);
  result.contrast_switched = await colourOne(live);
  await live.reload();
  await waitForState(live, ["running"]);
  await live.waitForTimeout(300);
  result.contrast_remembered = {
    pressed: await live.getAttribute("#contrast-switch", "aria-pressed"),
    colour: await colourOne(live),
  };
  await context.close();
}

// 4. Layouts, and a quiz played by taps.
for (const device of plan.layouts) {
  const context = await browser.newContext({ viewport: device.viewport, hasTouch: device.touch,
                                             deviceScaleFactor: device.scale || 1 });
  const page = watch(await context.newPage());
  await page.goto(plan.url + device.query);
  await waitForState(page, ["running"]);
  await page.waitForTimeout(300);
  const seen = { layout: await layoutOf(page), steps: [], failed_at: null };
  await shoot(page, device.name);
  if (!seen.layout.padShown && device.show_pad) {
    await page.click("#pad-switch");
    await page.waitForTimeout(200);
    seen.pad_after_switch = (await layoutOf(page)).padShown;
    await page.reload();
    await waitForState(page, ["running"]);
    await page.waitForTimeout(300);
    seen.layout_with_pad = await layoutOf(page);
    await shoot(page, device.name + "-toetsen");
  }
  for (const [i, step] of device.steps.entries()) {
    const selector = step.target === "picture" ? "#picture" : `#pad button[data-key="${step.token}"]`;
    if (device.touch) await page.tap(selector);
    else await page.click(selector);
    if (!step.expected) {
      await page.waitForTimeout(300);
      continue;
    }
    if (!(await showsSoon(page, step.expected))) {
      seen.failed_at = i;
      seen.failed_path = `${plan.out}/${device.name}-step-${i}.rgba`;
      await canvasTo(page, seen.failed_path);
      break;
    }
    seen.steps.push(i);
    if (step.shot) await shoot(page, device.name + "-" + step.shot);
  }
  seen.final_state = await state(page);
  // What is shown follows the screen through a change of size: from the
  // sharp picture to a whole multiple and back.
  if (device.resize_to) {
    seen.shown_is_screen = [await shownIsScreen(page)];
    for (const viewport of [device.resize_to, device.viewport]) {
      await page.setViewportSize(viewport);
      await page.waitForTimeout(300);
      seen.shown_is_screen.push(await shownIsScreen(page));
    }
  }
  result.layouts[device.name] = seen;
  await context.close();
}

// 5. Served over HTTP on 127.0.0.1.
{
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png",
                  ".webmanifest": "application/manifest+json" };
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://127.0.0.1").pathname;
    const name = path === "/" ? "index.html" : path.slice(1);
    try {
      if (name.includes("/") || name.startsWith(".")) throw new Error("not served");
      const body = readFileSync(join(plan.web_dir, name));
      response.writeHead(200, { "Content-Type": types[extname(name)] || "application/octet-stream" });
      response.end(body);
    } catch (error) {
      response.writeHead(404);
      response.end();
    }
  });
  const sockets = new Set();
  server.on("connection", socket => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise(resolve => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  // A profile on disk: chromium installs nothing from an incognito window.
  const profile = mkdtempSync(join(plan.out, "profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), viewport: { width: 1280, height: 900 }, args: chromiumArgs,
  });
  const page = watch(context.pages()[0] || await context.newPage());
  await page.goto(origin + "/index.html");
  await waitForState(page, ["running"]);
  const session = await context.newCDPSession(page);
  let manifest = null;
  for (let tries = 0; tries < 50; ++tries) {
    manifest = await session.send("Page.getAppManifest");
    if (manifest.url) break;
    await page.waitForTimeout(100);
  }
  result.http = {
    manifest_url: manifest.url,
    manifest_errors: manifest.errors,
    installability_errors: (await session.send("Page.getInstallabilityErrors")).installabilityErrors,
  };
  try {
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, null,
                               { timeout: 15000 });
    result.http.controlled = true;
  } catch (error) {
    result.http.controlled = false;
  }
  // Offline: the server is gone, the page comes from the service worker.
  await new Promise(resolve => {
    server.close(resolve);
    for (const socket of sockets) socket.destroy();
  });
  try {
    await page.goto(origin + "/index.html" + plan.offline.query);
    await waitForState(page, ["script-done"], 15000);
    result.http.offline = await showsSoon(page, plan.offline.expected, 2000);
  } catch (error) {
    result.http.offline = false;
    result.http.offline_error = String(error).slice(0, 300);
  }
  await context.close();
}

await browser.close();
console.log(JSON.stringify(result));
