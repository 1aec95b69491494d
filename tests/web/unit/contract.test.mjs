import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { test } from "node:test";
import { keyEntry, keyKinds, message, messages, pendingList, requests, teller }
  from "../../../src/hosts/web/page/contract.js";

const web = new URL("../../../src/hosts/web/", import.meta.url);
const header = readFileSync(new URL("page_contract.h", web), "utf8");

// The program's declaration: each message's fields and kinds, and the key
// entries' letters, as page_contract.h writes them.
function programMessages() {
  const fields = {};
  for (const [, name, list] of header.matchAll(/inline constexpr PageField (\w+)_fields\[\] = \{(.*?)\};/gs)) {
    fields[name] = Object.fromEntries([...list.matchAll(/\{"(\w+)", PageFieldKind::(\w+)\}/g)].map(m => [m[1], m[2]]));
  }
  const declared = {};
  for (const [, name, list] of header.matchAll(/inline constexpr PageMessage \w+\{"(\w+)", (\w+)_fields\};/g)) {
    declared[name] = fields[list];
  }
  return declared;
}

test("the program declares the same messages, with the same fields in the same order, of the same kinds", () => {
  const declared = programMessages();
  assert.ok(Object.keys(declared).length >= 6, "page_contract.h's messages are found");
  assert.deepEqual(Object.keys(declared).sort(), Object.keys(messages).sort());
  for (const [name, fields] of Object.entries(messages)) {
    assert.deepEqual(Object.entries(declared[name]), Object.entries(fields), name);
  }
});

test("the program reads the key entries' letters that the page writes", () => {
  const letters = Object.fromEntries([...header.matchAll(/key_entry_(\w+) = '(.)'/g)].map(m => [m[1], m[2]]));
  assert.deepEqual(letters, keyKinds);
  assert.equal(keyEntry("ctrl", "F1"), "cF1");
  assert.equal(keyEntry("tap", "Esc"), "tEsc");
});

test("the program's calls into the page are its declared requests, the rest are messages by name", () => {
  const called = new Set();
  let told = 0;
  for (const file of readdirSync(web).filter(name => name.endsWith(".cpp"))) {
    const text = readFileSync(new URL(file, web), "utf8");
    assert.doesNotMatch(text, /zarvTeacher/, file);
    for (const [, name] of text.matchAll(/zarvPage\.(\w+)/g)) called.add(name);
    told += [...text.matchAll(/tell_page\((\w+)_message\b/g)].length;
  }
  assert.deepEqual([...called].sort(), [...requests].sort());
  assert.ok(told >= 6, "the messages are told through tell_page");
});

// A well-formed value of each kind.
const samples = { text: "Peru", number: 3, yes_no: true, texts: ["F1", "ArrowLeft"], places: [["Texel", 447, 95]] };
const wrong = { text: 3, number: "3", yes_no: 1, texts: ["F1", 2], places: [["Texel", 447]] };

for (const [name, fields] of Object.entries(messages)) {
  test(`${name}: taken whole, refused with a field missing, unknown or of another kind`, () => {
    const good = Object.fromEntries(Object.entries(fields).map(([field, kind]) => [field, samples[kind]]));
    assert.deepEqual(message(name, JSON.stringify(good)), good);
    for (const [field, kind] of Object.entries(fields)) {
      const { [field]: _, ...missing } = good;
      assert.throws(() => message(name, JSON.stringify(missing)), new RegExp(`no ${field}`));
      assert.throws(() => message(name, JSON.stringify({ ...good, [field]: wrong[kind] })),
                    new RegExp(`${field} is no ${kind}`));
    }
    assert.throws(() => message(name, JSON.stringify({ ...good, extra: 1 })), /extra is no field/);
    assert.throws(() => message(name, "[]"), /not an object/);
  });
}

test("a told message goes to its handler, checked; an unknown one is refused", () => {
  const got = [];
  const handlers = Object.fromEntries(Object.keys(messages).map(name => [name, value => got.push([name, value])]));
  const tell = teller(handlers);
  tell("pageState", '{"state":"ended","exit":0}');
  assert.deepEqual(got, [["pageState", { state: "ended", exit: 0 }]]);
  assert.throws(() => tell("pageState", '{"state":"ended"}'), /no exit/);
  assert.throws(() => tell("toString", "{}"), /does not know/);
  const { quizEnded: _, ...short } = handlers;
  assert.throws(() => teller(short), /no handler of quizEnded/);
});

test("the pending list: bytes and a name, or broken, or none", () => {
  const list = { bytes: Uint8Array.of(1, 2), name: "a.txt" };
  assert.equal(pendingList(list), list);
  assert.deepEqual(pendingList({ broken: true }), { broken: true });
  assert.equal(pendingList(null), null);
  assert.throws(() => pendingList({ bytes: [1, 2], name: "a.txt" }), /bytes is no bytes/);
  assert.throws(() => pendingList({ broken: true, name: "a.txt" }), /bytes/);
});
