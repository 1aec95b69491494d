// Lists in the page's address (#lijst=...&naam=...) and inside the page.

// An address without its query and its fragment.
export function plainAddress(href) {
  const address = new URL(href);
  address.search = "";
  address.hash = "";
  return address.href;
}

export function base64url(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

// The bytes of a link's list, or null when they cannot be a list.
export function fromBase64url(text) {
  try {
    const binary = atob(text.trim().replace(/-/g, "+").replace(/_/g, "/").replace(/ /g, "+"));
    // The program's list reader says when a list is too large; this only
    // keeps what no address can hold out of memory.
    if (binary.length > 1 << 24) return null;
    return Uint8Array.from(binary, c => c.charCodeAt(0));
  } catch (error) {
    return null;
  }
}

// The list in an address's fragment ("#lijst=...&naam=..."), or null.
export function hashList(hash) {
  const settings = new URLSearchParams(hash.slice(1));
  return settings.has("lijst") ? { text: settings.get("lijst"), name: settings.get("naam") } : null;
}

// A list's name as the page shows and saves it.
export function listName(name) {
  // Control characters and slashes are what the name cannot hold.
  // eslint-disable-next-line no-control-regex
  const plain = (name || "").replace(/[\u0000-\u001f\u007f/\\]/g, "").trim().slice(0, 60);
  return plain || "lijst-uit-de-link.txt";
}

// `contrast`: the link opens with the contrast palette too (?palette=,
// which the program reads); `mode`: "aanwijzen" or "kiezen" sets the
// switch Aanwijzen for the visit (?mode=), null leaves it as remembered.
export function listLink(href, bytes, name, contrast = false, mode = null) {
  const settings = [contrast ? "palette=contrast" : "", mode ? "mode=" + mode : ""].filter(Boolean);
  return plainAddress(href) + (settings.length ? "?" + settings.join("&") : "") + "#lijst=" + base64url(bytes) + "&naam=" +
    encodeURIComponent(name);
}

// The page plays a list from its address: a new address, a new game.
export function playList(window, bytes, name, mode = null) {
  window.history.replaceState(null, "", listLink(window.location.href, bytes, name, false, mode));
  window.location.reload();
}

export function restartOnNewAddress(window) {
  window.addEventListener("hashchange", () => window.location.reload());
}
