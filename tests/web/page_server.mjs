// A small web server for the page's tests and benchmarks, on 127.0.0.1: it
// serves a build's folder at a path of the site (the site's root, or a
// school's folder such as /quiz/), beside pages of the school's own, and can
// do what real servers do to a page:
//
// - answer with the headers a test chooses (Cache-Control, Last-Modified,
//   a Content-Security-Policy), gzipped or not;
// - serve another build from one moment to the next (v1, then v2);
// - accept connections and never answer ("hang"), or refuse them ("down");
// - throttle every answer to a school link's rate and delay.
//
// Every request is logged with what was sent, for the tests that count them.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { readFileSync, statSync } from "node:fs";
import { extname, join } from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json", ".pdf": "application/pdf",
};
const packable = new Set([".html", ".js", ".webmanifest", ".json"]);

// The school's own pages, outside the quiz's folder.
export const schoolPages = {
  "/rooster/": { type: "text/html; charset=utf-8", body: "<!doctype html><title>Rooster</title><p>Groep 7: gym</p>" },
  "/rooster/groot.pdf": { type: "application/pdf", body: "%PDF-1.4\n" + "0".repeat(4096) },
};

// options: folder (the build), bases (where it stands: ["/"], or a school's
// folders such as ["/a/", "/b/"]; the first is the page's), headers(name) for
// extra headers per file, gzip, rate (bits a second) and delay (ms, before
// each answer), mode ("serve", "hang" or "down").
export async function startServer(options) {
  const server = {
    folder: options.folder, bases: options.bases || ["/"], headers: options.headers || (() => ({})),
    gzip: Boolean(options.gzip), rate: options.rate || 0, delay: options.delay || 0, mode: "serve", log: [],
  };
  const sockets = new Set();
  const http = createServer((request, response) => {
    const path = new URL(request.url, "http://127.0.0.1").pathname;
    if (server.mode === "hang") return; // accepted, never answered
    const entry = { path, status: 404, bytes: 0, at: Date.now() };
    server.log.push(entry);
    let body = null;
    let head = {};
    if (schoolPages[path]) {
      body = Buffer.from(schoolPages[path].body);
      head = { "Content-Type": schoolPages[path].type };
    } else if (server.bases.some(base => path.startsWith(base))) {
      const base = server.bases.filter(b => path.startsWith(b)).sort((a, b) => b.length - a.length)[0];
      const name = path.slice(base.length) || "index.html";
      if (!name.includes("/") && !name.startsWith(".")) {
        try {
          body = readFileSync(join(server.folder, name));
          // As static servers do: a validator, for the browser to ask whether its copy is still good.
          const etag = '"' + createHash("sha256").update(body).digest("hex").slice(0, 16) + '"';
          head = { "Content-Type": types[extname(name)] || "application/octet-stream", ETag: etag,
                   "Last-Modified": statSync(join(server.folder, name)).mtime.toUTCString(), ...server.headers(name) };
          if (request.headers["if-none-match"] === etag) {
            entry.status = 304;
            response.writeHead(304, head);
            response.end();
            return;
          }
          if (server.gzip && packable.has(extname(name)) && /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
            body = gzipSync(body, { level: 9 });
            head["Content-Encoding"] = "gzip";
          }
        } catch (error) {
          body = null;
        }
      }
    }
    if (body === null) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("niet gevonden");
      return;
    }
    entry.status = 200;
    entry.bytes = body.length;
    head["Content-Length"] = body.length;
    setTimeout(() => send(response, head, body), server.delay);
  });

  // Throttled: the body in pieces, each when the link would have carried it.
  function send(response, head, body) {
    response.writeHead(200, head);
    if (!server.rate) {
      response.end(body);
      return;
    }
    const piece = 1460;
    let at = 0;
    const start = Date.now();
    const next = () => {
      if (response.destroyed) return;
      const end = Math.min(body.length, at + piece);
      response.write(body.subarray(at, end));
      at = end;
      if (at >= body.length) {
        response.end();
        return;
      }
      const due = start + (at * 8 * 1000) / server.rate;
      setTimeout(next, Math.max(0, due - Date.now()));
    };
    next();
  }

  http.on("connection", socket => {
    if (server.mode === "down") {
      socket.destroy();
      return;
    }
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise(resolve => http.listen(0, "127.0.0.1", resolve));
  server.origin = `http://127.0.0.1:${http.address().port}`;
  server.url = (name, base) => server.origin + (base || server.bases[0]) + (name || "");
  // Connections already open are closed too: the browser keeps them alive.
  server.setMode = mode => {
    server.mode = mode;
    if (mode !== "serve") for (const socket of sockets) socket.destroy();
  };
  server.requests = path => server.log.filter(entry => entry.path === path);
  server.close = () => new Promise(resolve => {
    http.close(resolve);
    for (const socket of sockets) socket.destroy();
  });
  return server;
}
