// What the page and the program say to each other.

// A key for the program, as the page queues it: "k" and the browser's key
// name, "c" the same with Ctrl held, "t" a touch pad's key token.
const keyKinds = { key: "k", ctrl: "c", tap: "t" };

export function keyEntry(kind, name) {
  return keyKinds[kind] + name;
}
