import assert from "node:assert/strict";
import { test } from "node:test";
import { fileName } from "../../../src/hosts/web/page/dom.js";
import { base64url, fromBase64url, hashList, listLink, listName, plainAddress, playList, restartOnNewAddress }
  from "../../../src/hosts/web/page/links.js";
import { listSource } from "../../../src/hosts/web/page/teacher.js";

const bytes = text => new TextEncoder().encode(text);

test("a list's bytes in a link and back, whatever the bytes", () => {
  const all = Uint8Array.from({ length: 256 }, (_, i) => i);
  for (const list of [bytes('"Welke stad is dit ?",1\r\n'), all, new Uint8Array(70000).fill(0xfb)]) {
    const text = base64url(list);
    assert.match(text, /^[A-Za-z0-9_-]*$/);
    assert.deepEqual(fromBase64url(text), list);
  }
  // As mail programs and typing hands pass links on: padded, standard base64, a blank for a +.
  assert.deepEqual(fromBase64url(" +/8= "), Uint8Array.of(0xfb, 0xff));
  assert.deepEqual(fromBase64url("-_8"), Uint8Array.of(0xfb, 0xff));
  assert.deepEqual(fromBase64url("- 8"), fromBase64url("++8"));
  assert.equal(fromBase64url("not base64!"), null);
  // The program's list reader, not the link, says that a list is too large.
  assert.equal(fromBase64url("A".repeat(1.5 * (1 << 20))).length, 1.125 * (1 << 20));
});

test("the list in an address's fragment, and its name", () => {
  assert.equal(hashList(""), null);
  assert.equal(hashList("#palette=contrast"), null);
  assert.deepEqual(hashList("#lijst=IkEi&naam=wadden.txt"), { text: "IkEi", name: "wadden.txt" });
  assert.deepEqual(hashList("#lijst="), { text: "", name: null });
  const cases = [[null, "lijst-uit-de-link.txt"], ["", "lijst-uit-de-link.txt"], ["  wadden.txt ", "wadden.txt"],
                 ["../../etc/passwd", "....etcpasswd"], ["a\u0000b\u007fc\\d", "abcd"], ["x".repeat(70), "x".repeat(60)]];
  for (const [name, shown] of cases) assert.equal(listName(name), shown, name);
});

test("a link to this page with a list, without the page's own query and fragment", () => {
  const href = "https://school.example/quiz/index.html?palette=contrast#lijst=old";
  assert.equal(plainAddress(href), "https://school.example/quiz/index.html");
  assert.equal(listLink(href, bytes("ab"), "mijn lijst.txt"),
               "https://school.example/quiz/index.html#lijst=YWI&naam=mijn%20lijst.txt");
});

test("a new address restarts the page, with the list it holds", () => {
  const window = new EventTarget();
  const done = [];
  window.location = { href: "file:///quiz/index.html", reload: () => done.push("reload") };
  window.history = { replaceState: (state, title, address) => done.push(address) };
  restartOnNewAddress(window);
  window.dispatchEvent(new Event("hashchange"));
  assert.deepEqual(done, ["reload"]);
  playList(window, bytes("ab"), "l.txt");
  assert.deepEqual(done, ["reload", "file:///quiz/index.html#lijst=YWI&naam=l.txt", "reload"]);
});

test("the list this visit plays: the address's over the page's own", () => {
  const inside = { textContent: "YWI", dataset: { name: "binnen.txt" } };
  assert.equal(listSource("", null), null);
  assert.deepEqual(listSource("", inside), { bytes: bytes("ab"), name: "binnen.txt" });
  assert.deepEqual(listSource("#lijst=Yw&naam=link.txt", inside), { bytes: bytes("c"), name: "link.txt" });
  assert.equal(listSource("#lijst=", inside), null); // an empty list stops the one inside
  assert.deepEqual(listSource("#lijst=!!", inside), { broken: true });
  assert.deepEqual(listSource("", { textContent: "!!", dataset: {} }), { broken: true });
});

test("file names of the teacher's own words", () => {
  const cases = [["Groep 7 – toets", "Groep-7-toets"], ["Ærø en Curaçao", "r-en-Curacao"], ["...", "leeg"],
                 ["-.verborgen", "verborgen"], ["a".repeat(50), "a".repeat(40)], ["", "leeg"]];
  for (const [text, name] of cases) assert.equal(fileName(text, "leeg"), name, text);
});
