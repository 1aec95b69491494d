// The page on a school's web server, in Debian's chromium, against a server
// of our own on 127.0.0.1 (page_server.mjs):
//
// 1. At the site's root, beside the school's own pages: the service worker
//    keeps only the page's files (an old worker's cache of everything is
//    deleted), and offline, the school's pages are not served.
// 2. A server that accepts and never answers: the page plays from the cache
//    within 5 s.
// 3. v1, then v2 on the server, with headers that let the browser keep v1
//    for days: at the first visit after the change the page plays v1 and
//    says that a new version starts next time; at the next one v2 plays,
//    at the folder's address and at index.html, one cache remains.
// 4. A first visit downloads each file once, at the folder's address and at
//    index.html, with a school's recommended headers.
// 5. Two copies in two folders of one server are two apps (the manifest's
//    id), each with a maskable icon.
// 6. A Content-Security-Policy as the guide gives it plays; one without
//    'wasm-unsafe-eval' gets the page's own message.
//
// Usage: node server_test.mjs WEB_DIR SOURCE_DIR
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromiumArgs, chromiumPath, watch } from "./page_tools.mjs";
import { startServer } from "./page_server.mjs";

const [webDir, sourceDir] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), "zarv-server-"));
const failures = [];
const errors = [];
function check(condition, what) {
  console.log((condition ? "ok   " : "FAIL ") + what);
  if (!condition) failures.push(what);
}

// The headers the guide asks of a school's server.
const guideCsp = "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; " +
  "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; object-src 'none'; base-uri 'self'";
const guideHeaders = name => ({
  ...(["index.html", "service-worker.js", "manifest.webmanifest"].includes(name) ? { "Cache-Control": "no-cache" }
                                                                                  : {}),
  ...(name === "index.html" ? { "Content-Security-Policy": guideCsp } : {}),
});
// Headers that let the browser keep a file for days without asking.
const oldHeaders = () => ({ "Last-Modified": new Date(Date.now() - 30 * 86400e3).toUTCString() });
const longHeaders = () => ({ "Cache-Control": "max-age=86400" });

// A second build: the same page with another title, and its own worker.
function secondVersion() {
  const folder = join(work, "v2");
  cpSync(webDir, folder, { recursive: true });
  const index = join(folder, "index.html");
  writeFileSync(index, readFileSync(index, "utf8").replace("<title>ZARV Quiz</title>", "<title>ZARV Quiz v2</title>"));
  const build = JSON.parse(/self\.zarvBuild = (\{[\s\S]*?\n\});/.exec(readFileSync(join(webDir, "service-worker.js"),
                                                                                    "utf8"))[1]);
  const later = Object.keys(build.files).filter(name => !build.install.includes(name));
  execFileSync("python3", [join(sourceDir, "tools/web/make_worker.py"), join(sourceDir, "src/hosts/web/service-worker.js"),
                           join(folder, "service-worker.js"), folder, ...build.install, "--", ...later]);
  return { folder, files: Object.keys(build.files) };
}

let profiles = 0;
async function browserWithProfile() {
  const profile = join(work, "profile-" + ++profiles);
  return chromium.launchPersistentContext(profile, { executablePath: chromiumPath(), args: chromiumArgs,
                                                     viewport: { width: 1280, height: 900 } });
}

// A visit: the page, once its program runs (or refuses to).
async function visit(context, url, timeout = 15000) {
  const page = watch(await context.newPage(), errors);
  await page.goto(url, { waitUntil: "commit", timeout });
  await page.waitForFunction(() => ["running", "replaying", "error"].includes(
    document.getElementById("screen")?.dataset.state), null, { timeout });
  return page;
}
const controlled = page => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                                { timeout: 15000 }).then(() => true, () => false);
const cachesOf = page => page.evaluate(async () => {
  const seen = {};
  for (const name of await caches.keys()) {
    seen[name] = (await (await caches.open(name)).keys()).map(request => new URL(request.url).pathname);
  }
  return seen;
});
// Screenshots for a person to look at, where ZARV_WEB_SHOTS names a folder.
const shoot = (page, name) => process.env.ZARV_WEB_SHOTS &&
  page.screenshot({ path: join(process.env.ZARV_WEB_SHOTS, name + ".png") });
// The list editor, as a teacher opens it (the panel stays open from one visit to the next).
async function openEditor(page) {
  if (await page.$eval("#lists", panel => panel.hidden)) await page.click("#lists-switch");
  await page.click("#list-new");
}
const stateOf = page => page.evaluate(() => document.getElementById("screen").dataset.state ?? null);
const build = JSON.parse(/self\.zarvBuild = (\{[\s\S]*?\n\});/.exec(readFileSync(join(webDir, "service-worker.js"),
                                                                                  "utf8"))[1]);
const ownFiles = Object.keys(build.files);

try {
  // 1. At the site's root.
  {
    const server = await startServer({ folder: webDir });
    const context = await browserWithProfile();
    // What the first worker left: a cache of every page of the site.
    const before = await context.newPage();
    await before.goto(server.origin + "/rooster/");
    await before.evaluate(async () => (await caches.open("zarv-quiz")).put("/rooster/", new Response("oud")));
    await before.close();
    const page = await visit(context, server.url("index.html"));
    check(await controlled(page), "at the site's root, the service worker controls the page");
    const school = await context.newPage();
    await school.goto(server.origin + "/rooster/");
    const pdf = await school.evaluate(() => fetch("/rooster/groot.pdf").then(response => response.status));
    const seen = await cachesOf(page);
    const names = Object.keys(seen);
    const kept = Object.values(seen).flat();
    check(names.length === 1 && names[0] === `zarv-quiz / ${build.version}` &&
          kept.every(path => ownFiles.includes(path.slice(1))) && kept.includes("/index.html"),
          `after the school's /rooster/ and its PDF (${pdf}), the caches hold only the page's files ` +
          JSON.stringify(seen));
    // The teacher opens the list editor: its file comes, and is kept.
    await openEditor(page);
    const editor = await page.waitForSelector("#editor:not([hidden])", { timeout: 10000 }).then(() => true, () => false);
    await page.waitForTimeout(500);
    const keptEditor = Object.values(await cachesOf(page)).flat().includes("/editor.js");
    check(editor && keptEditor, "the list editor's file comes when the teacher opens the editor, and is kept");
    server.setMode("down");
    const offline = await school.goto(server.origin + "/rooster/").then(() => "served", () => "not served");
    check(offline === "not served", "offline, the school's /rooster/ is not served from the page's cache");
    const again = await visit(context, server.url("index.html"));
    check(await stateOf(again) === "running", "offline, the page itself plays");
    await openEditor(again);
    check(await again.waitForSelector("#editor:not([hidden])", { timeout: 10000 }).then(() => true, () => false),
          "offline, the list editor opens too");
    await context.close();
    await server.close();
  }

  // 2. A server that never answers.
  {
    const server = await startServer({ folder: webDir });
    const context = await browserWithProfile();
    const first = await visit(context, server.url());
    await controlled(first);
    await first.close();
    server.setMode("hang");
    const start = Date.now();
    let took = null;
    try {
      const page = await visit(context, server.url(), 5000);
      took = (await stateOf(page)) === "running" ? Date.now() - start : null;
    } catch (error) {
      took = null;
    }
    check(took !== null, `with a server that never answers, the page plays from the cache within 5 s (${took} ms)`);
    await context.close();
    await server.close();
  }

  // 3. v1, then v2.
  const v2 = secondVersion();
  for (const [what, headers] of [["a Last-Modified of 30 days ago", oldHeaders],
                                 ["Cache-Control: max-age=86400", longHeaders]]) {
    const server = await startServer({ folder: webDir, headers });
    const context = await browserWithProfile();
    const first = await visit(context, server.url());
    await controlled(first);
    await first.waitForTimeout(500);
    check(await first.$eval("#update-note", note => note.hidden), `${what}: no word of a new version at a first visit`);
    await first.close();
    server.folder = v2.folder;
    const second = await visit(context, server.url());
    let waiting = false;
    for (let tries = 0; tries < 75 && !waiting; ++tries) {
      waiting = await second.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting));
      if (!waiting) await second.waitForTimeout(200);
    }
    const note = await second.waitForSelector("#update-note:not([hidden])", { timeout: 5000 })
      .then(element => element.innerText(), () => null);
    if (headers === oldHeaders) await shoot(second, "new-version-note");
    check(await second.title() === "ZARV Quiz" && waiting &&
          note === "Er is een nieuwe versie; hij start bij de volgende keer.",
          `${what}: at the first visit after the change, v1 plays, v2 waits, and the page says so: ${note}`);

    await second.close();
    // The next visit: a while later, when the browser has let the old version go.
    await new Promise(resolve => setTimeout(resolve, 3000));
    const third = await visit(context, server.url());
    check(await third.title() === "ZARV Quiz v2", `${what}: v2 plays at the next visit (${await third.title()})`);
    const seen = await cachesOf(third);
    check(Object.keys(seen).length === 1 && !Object.keys(seen)[0].endsWith(build.version),
          `${what}: one cache remains, v2's ${JSON.stringify(Object.keys(seen))}`);
    server.setMode("down");
    const titles = [];
    for (const url of [server.url(), server.url("index.html"), server.url("index.html?clock=09:00:00.00")]) {
      titles.push(await visit(context, url).then(page => page.title(), () => "no page"));
    }
    check(titles.every(title => title === "ZARV Quiz v2"),
          `${what}: offline, the folder, index.html and index.html with settings all play v2 ${titles}`);
    await context.close();
    await server.close();
  }

  // 4. A first visit downloads each file once.
  for (const address of ["", "index.html"]) {
    const server = await startServer({ folder: webDir, headers: guideHeaders, gzip: true, bases: ["/quiz/"] });
    const context = await browserWithProfile();
    const page = await visit(context, server.url(address));
    await controlled(page);
    await page.waitForTimeout(1000);
    const counts = {};
    for (const entry of server.log) {
      if (entry.status === 200) counts[entry.path] = (counts[entry.path] || 0) + 1;
    }
    const twice = Object.entries(counts).filter(([, count]) => count > 1);
    const sent = server.log.reduce((sum, entry) => sum + entry.bytes, 0);
    check(!counts["/quiz/editor.js"], `a pupil's first visit does not download the list editor (${sent} bytes in all)`);
    const page_fetches = (counts["/quiz/"] || 0) + (counts["/quiz/index.html"] || 0);
    check(twice.length === 0 && page_fetches === 1,
          `a first visit at /quiz/${address} downloads each file once ${JSON.stringify(counts)}`);
    await context.close();
    await server.close();
  }

  // 5. Two folders of one server.
  {
    const server = await startServer({ folder: webDir, bases: ["/a/", "/b/"] });
    const context = await browserWithProfile();
    const ids = [];
    for (const base of ["/a/", "/b/"]) {
      const page = await visit(context, server.url("index.html", base));
      const session = await context.newCDPSession(page);
      let manifest = null;
      for (let tries = 0; tries < 50 && !(manifest && manifest.url); ++tries) {
        manifest = await session.send("Page.getAppManifest");
        if (!manifest.url) await page.waitForTimeout(100);
      }
      ids.push((await session.send("Page.getAppId")).appId);
      if (base === "/a/") {
        const icons = JSON.parse(manifest.data).icons || [];
        const maskable = icons.find(icon => (icon.purpose || "").split(" ").includes("maskable"));
        const png = maskable ? await page.evaluate(src => fetch(src).then(async response =>
          [response.headers.get("Content-Type"), [...new Uint8Array(await response.arrayBuffer()).slice(16, 24)]]),
                                                   maskable.src) : null;
        const size = png ? [0, 4].map(at => png[1].slice(at, at + 4).reduce((n, b) => n * 256 + b, 0)) : null;
        check(maskable && png[0] === "image/png" && size[0] === 512 && size[1] === 512 && !manifest.errors.length,
              `the manifest names a maskable icon of 512 x 512 pixels ${JSON.stringify(maskable)}`);
      }
    }
    check(ids[0] === server.url("index.html", "/a/") && ids[1] === server.url("index.html", "/b/"),
          `copies in two folders are two apps, each with its folder's id ${ids}`);
    await context.close();
    await server.close();
  }

  // 6. Content-Security-Policies.
  for (const [what, csp, wanted] of [
    ["as the guide gives it", guideCsp, "running"],
    ["without 'wasm-unsafe-eval'", guideCsp.replace(" 'wasm-unsafe-eval'", ""), "error"],
  ]) {
    const server = await startServer({ folder: webDir, headers: name => ({ ...guideHeaders(name),
                                                                          "Content-Security-Policy": csp }) });
    const context = await browserWithProfile();
    const page = await visit(context, server.url());
    const seen = await page.evaluate(() => ({
      state: document.getElementById("screen").dataset.state,
      message: document.getElementById("message").hidden ? "" : document.getElementById("message").innerText,
    }));
    if (wanted === "error") await shoot(page, "refusal-csp");
    if (wanted === "running") {
      check(seen.state === "running" && await controlled(page),
            `a Content-Security-Policy ${what}: the page plays, and its worker controls it`);
    } else {
      check(seen.state === "error" && seen.message.includes("De server van de school staat WebAssembly niet toe"),
            `a Content-Security-Policy ${what}: the page says so: ${seen.message.replace(/\s+/g, " ")}`);
    }
    await context.close();
    await server.close();
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}

// A CSP that refuses WebAssembly is reported by the browser as an error: the
// page's own message is the point of that case.
const unexpected = errors.filter(text => !/WebAssembly|wasm|Content Security Policy|ERR_|Failed to load resource/.test(text));
check(unexpected.length === 0, "no other error in the pages' consoles " + JSON.stringify(unexpected.slice(0, 3)));
console.log(`${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
process.exit(failures.length ? 1 : 0);
