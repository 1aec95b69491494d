// Small stand-ins for the browser's parts that the page's modules use.

// The browser's storage, or one that refuses everything (a private window).
export class FakeStorage {
  // `quota`: the most characters it holds, values and names, as a browser's.
  constructor(refusing = false, quota = Infinity) {
    this.items = new Map();
    this.refusing = refusing;
    this.quota = quota;
  }
  getItem(name) {
    if (this.refusing) throw new Error("SecurityError");
    return this.items.has(name) ? this.items.get(name) : null;
  }
  setItem(name, value) {
    let used = name.length + String(value).length;
    for (const [other, held] of this.items) if (other !== name) used += other.length + held.length;
    if (this.refusing || used > this.quota) throw new Error("QuotaExceededError");
    this.items.set(name, String(value));
  }
  removeItem(name) {
    if (this.refusing) throw new Error("SecurityError");
    this.items.delete(name);
  }
}

// An element that events can be dispatched on; `closest` finds the element
// itself for the selectors it is said to match.
export class FakeElement extends EventTarget {
  constructor(matches = [], dataset = {}) {
    super();
    this.matches = matches;
    this.dataset = dataset;
  }
  closest(selector) {
    return this.matches.includes(selector) ? this : null;
  }
}

// A key press as the browser dispatches it.
export function keyEvent(key, options = {}) {
  const event = new Event("keydown", { cancelable: true });
  return Object.assign(event, { key, ctrlKey: false, altKey: false, metaKey: false, isComposing: false,
                                repeat: false }, options);
}
