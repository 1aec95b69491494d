// Served from a web server, the page can be installed and plays offline
// afterwards; opened from the disk it is just a page.
export function offerOffline(document, window) {
  const protocol = window.location.protocol;
  if (protocol !== "http:" && protocol !== "https:") return;
  for (const [rel, href, sizes] of [["manifest", "manifest.webmanifest"], ["icon", "icon-192.png", "192x192"],
                                    ["apple-touch-icon", "icon-192.png"]]) {
    const link = document.createElement("link");
    link.rel = rel;
    link.href = href;
    if (sizes) link.sizes = sizes;
    document.head.append(link);
  }
  const workers = window.navigator.serviceWorker;
  if (!workers) return;
  // The worker's script is always asked of the server, whatever its headers
  // say: a new build is a new worker, found at the next visit.
  window.addEventListener("load", () => workers.register("service-worker.js", { updateViaCache: "none" })
    .then(registration => sayWhenNewVersion(document, workers, registration)).catch(console.warn));
}

// A new version has been downloaded beside the one that plays: it starts at
// the next visit (the one that plays goes on until then).
function sayWhenNewVersion(document, workers, registration) {
  const say = () => {
    if (workers.controller) document.getElementById("update-note").hidden = false;
  };
  if (registration.waiting) say();
  registration.addEventListener("updatefound", () => {
    const worker = registration.installing;
    if (!worker) return;
    worker.addEventListener("statechange", () => {
      if (worker.state === "installed") say();
    });
  });
}
