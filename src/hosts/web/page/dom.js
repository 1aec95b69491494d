// Small helpers of the teacher's panels.

export const $ = id => document.getElementById(id);

export function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

// The browser saves `bytes` as the file `name`.
export function download(bytes, name, type) {
  const link = element("a", { href: URL.createObjectURL(new Blob([bytes], { type })), download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// A plain file name of the teacher's own words.
export function fileName(text, otherwise) {
  const plain = text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").replace(/[^A-Za-z0-9._-]+/g, "-")
    .replace(/^[-.]+|-+$/g, "").slice(0, 40);
  return plain || otherwise;
}

// A panel's switch beside the page's own: it shows its panel, and the
// panel stays open for the next visit.
export function panelSwitch(switchId, panelId, stored, store) {
  const button = $(switchId);
  const panel = $(panelId);
  const show = on => {
    panel.hidden = !on;
    button.setAttribute("aria-pressed", String(on));
  };
  button.addEventListener("click", () => {
    show(panel.hidden);
    store(panelId + "-open", panel.hidden ? null : "1");
  });
  // Escape inside the panel closes it, and never reaches the quiz behind it.
  panel.addEventListener("keydown", event => {
    if (event.key !== "Escape") return;
    event.preventDefault();
    event.stopPropagation();
    show(false);
    store(panelId + "-open", null);
    $("picture").focus({ preventScroll: true });
  });
  if (stored(panelId + "-open") === "1") show(true);
}
