// What the page and the program say to each other, the page's side. The
// program tells the page a message by its name and a JSON text of its
// fields (zarvPage.tell; hosts/web/page_contract.h declares the same
// messages for the program), and asks the page for the rest by name
// (`requests`). Every message is checked against its fields before it is
// acted on.

// Each message's fields and their kinds, in the program's order.
export const messages = {
  quizStarted: { header: "text", dateTime: "text", region: "text", kind: "text", file: "text", question: "text",
                 count: "number", pointing: "yes_no" },
  // With the asked place's marker as a list gives it (practice.js).
  questionAnswered: { number: "number", place: "text", answer: "text", right: "yes_no", csv: "text", x: "number",
                      y: "number" },
  quizEnded: { ending: "text", csv: "text" },
  pageState: { state: "text", exit: "number" },
  claimedKeys: { keys: "texts" },
  // The list the program plays, as its list reader read it (page_lists.h):
  // its places [name, x, y].
  listInUse: { question: "text", region: "text", file: "text", places: "places" },
  // The screen's text rows, whenever a character changed (reader.js).
  screenText: { rows: "texts" },
};

// What the program asks of the page, by name: the page object's functions
// that the program's calls (EM_JS) use besides tell.
export const requests = ["tell", "takeKey", "dropKeys", "pendingList", "contrast", "setContrast", "pointing",
                         "pupil", "dataReady",
                         "data", "show", "refuse"];

// The list the page hands the program as it starts: its bytes and its name,
// or broken (a link or page copy whose list cannot be read), or null.
export const pendingListFields = { bytes: "bytes", name: "text" };

const kinds = {
  text: value => typeof value === "string",
  number: value => Number.isInteger(value),
  yes_no: value => typeof value === "boolean",
  texts: value => Array.isArray(value) && value.every(item => typeof item === "string"),
  places: value => Array.isArray(value) && value.every(place => Array.isArray(place) && place.length === 3 &&
    typeof place[0] === "string" && Number.isInteger(place[1]) && Number.isInteger(place[2])),
  bytes: value => value instanceof Uint8Array,
};

// `value` if it has exactly `fields`, each of its kind; else an error that
// names what is wrong.
function checkedFields(what, fields, value) {
  if (value === null || typeof value !== "object" || Array.isArray(value)) {
    throw new TypeError(`${what}: not an object`);
  }
  for (const [field, kind] of Object.entries(fields)) {
    if (!(field in value)) throw new TypeError(`${what}: no ${field}`);
    if (!kinds[kind](value[field])) throw new TypeError(`${what}: ${field} is no ${kind}`);
  }
  for (const field of Object.keys(value)) {
    if (!(field in fields)) throw new TypeError(`${what}: ${field} is no field of it`);
  }
  return value;
}

// The message `name` from its JSON text, checked.
export function message(name, json) {
  if (!Object.prototype.hasOwnProperty.call(messages, name)) throw new TypeError(`the program told the page ${name}, which it does not know`);
  return checkedFields(name, messages[name], JSON.parse(json));
}

// The pending list, checked, as the program reads it.
export function pendingList(list) {
  if (list === null) return null;
  if (list && list.broken === true && Object.keys(list).length === 1) return list;
  return checkedFields("pendingList", pendingListFields, list);
}

// Hands each message told to its handler (one for every message).
export function teller(handlers) {
  for (const name of Object.keys(messages)) {
    if (typeof handlers[name] !== "function") throw new TypeError(`no handler of ${name}`);
  }
  return (name, json) => handlers[name](message(name, json));
}

// A key for the program, as the page queues it: a letter for its kind, then
// the browser's key name (with Ctrl held, "ctrl") or a touch pad's key token,
// or a tap on the picture at the PC's pixel "X,Y" (pointing.js).
export const keyKinds = { key: "k", ctrl: "c", tap: "t", point: "p" };

export function keyEntry(kind, name) {
  return keyKinds[kind] + name;
}
