import assert from "node:assert/strict";
import { test } from "node:test";
import { remember, remembered, store, stored, useStorage } from "../../../src/hosts/web/page/storage.js";
import { FakeStorage } from "./fakes.mjs";

test("values are kept under the page's own names, and null removes them", () => {
  const storage = new FakeStorage();
  useStorage(storage);
  assert.equal(store("naam", "Sanne"), true);
  assert.equal(storage.getItem("zarv-naam"), "Sanne");
  assert.equal(stored("naam"), "Sanne");
  assert.equal(store("naam", null), true);
  assert.equal(stored("naam"), null);
});

test("switches are kept as 1 and 0, and an unknown switch is as given", () => {
  useStorage(new FakeStorage());
  assert.equal(remembered("pad", true), true);
  remember("pad", false);
  assert.equal(remembered("pad", true), false);
  remember("pad", true);
  assert.equal(remembered("pad", false), true);
});

test("a browser that refuses its storage forgets, without an error", () => {
  useStorage(new FakeStorage(true));
  assert.equal(store("naam", "Sanne"), false);
  assert.equal(stored("naam"), null);
  assert.equal(remembered("contrast", true), true);
  assert.doesNotThrow(() => remember("contrast", false));
});
