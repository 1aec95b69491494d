import assert from "node:assert/strict";
import { test } from "node:test";
import { keyPress, startKeys } from "../../../src/hosts/web/page/keys.js";
import { FakeElement, keyEvent } from "./fakes.mjs";

function started() {
  const document = new FakeElement();
  const pad = new FakeElement();
  const picture = new FakeElement();
  // Shown at twice the PC's size, 10 px from the page's corner.
  picture.getBoundingClientRect = () => ({ left: 10, top: 10, width: 1280, height: 960 });
  const keys = startKeys(document, pad, picture);
  const press = (key, options = {}) => {
    const event = keyEvent(key, options);
    document.dispatchEvent(event);
    return event;
  };
  const taken = () => {
    const all = [];
    for (let entry = keys.take(); entry !== undefined; entry = keys.take()) all.push(entry);
    return all;
  };
  return { document, pad, picture, keys, press, taken };
}

test("a key press as the program's key entry", () => {
  const claimed = new Set(["F1", "ArrowLeft"]);
  const target = new FakeElement();
  const button = new FakeElement(["button, a"]);
  const cases = [
    [{ key: "a" }, "ka", false],
    [{ key: "a", ctrlKey: true }, "ca", false],
    [{ key: "F1" }, "kF1", true],
    [{ key: "F1", ctrlKey: true }, "cF1", false], // Ctrl+F1 stays the browser's
    [{ key: "ArrowLeft", repeat: true }, null, true], // held: counted once, still kept from the browser
    [{ key: "a", altKey: true }, null, false],
    [{ key: "a", metaKey: true }, null, false],
    [{ key: "a", isComposing: true }, null, false],
    [{ key: "Enter", target: button }, null, false], // a focused button's own
    [{ key: " ", target: button }, null, false],
    [{ key: "Escape", target: button }, "kEscape", false],
  ];
  for (const [event, entry, claim] of cases) {
    assert.deepEqual(keyPress({ target, ctrlKey: false, altKey: false, metaKey: false, isComposing: false,
                                repeat: false, ...event }, claimed), { entry, claim }, JSON.stringify(event));
  }
});

test("the browser's own use of a claimed key is kept from it, of other keys not", () => {
  const { keys, press, taken } = started();
  keys.claim(["F1", "ArrowLeft"]);
  assert.equal(press("F1").defaultPrevented, true);
  assert.equal(press("ArrowLeft").defaultPrevented, true);
  assert.equal(press("F5").defaultPrevented, false);
  assert.equal(press("F1", { ctrlKey: true }).defaultPrevented, false);
  assert.deepEqual(taken(), ["kF1", "kArrowLeft", "kF5", "cF1"]);
});

test("a tap on the picture is its PC pixel (Verder where none is asked), a tap on the pad its button's key", () => {
  const { pad, picture, taken } = started();
  picture.dispatchEvent(Object.assign(new Event("click"), { clientX: 631, clientY: 411 }));
  const button = new FakeElement(["button[data-key]"], { key: "Esc" });
  const tap = new Event("click");
  Object.defineProperty(tap, "target", { value: button }); // the pad's button tapped
  pad.dispatchEvent(tap);
  assert.deepEqual(taken(), ["p310,200", "tEsc"]);
});

test("keys wait in their order until taken or dropped, and none is taken once the page has stopped", () => {
  const { keys, press, picture, taken } = started();
  press("1");
  press("a");
  assert.deepEqual(taken(), ["k1", "ka"]);
  press("b");
  keys.drop();
  assert.deepEqual(taken(), []);
  keys.stop();
  press("c");
  picture.dispatchEvent(new Event("click"));
  assert.deepEqual(taken(), []);
});
