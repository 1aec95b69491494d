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
  if ("serviceWorker" in window.navigator) {
    window.addEventListener("load", () =>
      window.navigator.serviceWorker.register("service-worker.js").catch(console.warn));
  }
}
