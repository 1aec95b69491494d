import assert from "node:assert/strict";
import { test } from "node:test";
import { linkedMode, pcPixel } from "../../../src/hosts/web/page/pointing.js";

test("a tap's CSS position is the PC pixel under it, at every scale", () => {
  const cases = [
    // box, tap, pixel
    [{ left: 0, top: 0, width: 640, height: 480 }, [100.5, 200.9], { x: 100, y: 200 }],
    [{ left: 20, top: 30, width: 1280, height: 960 }, [20 + 2 * 311 + 1.99, 30 + 2 * 150], { x: 311, y: 150 }],
    // a phone standing: 390 CSS px wide
    [{ left: 0, top: 56, width: 390, height: 292.5 }, [390 * 400 / 640 + 0.1, 56 + 292.5 * 100 / 480 + 0.1],
     { x: 400, y: 100 }],
    // a box in fractions of a CSS pixel (zoom, a device-pixel ratio of 3)
    [{ left: 8.333, top: 8.333, width: 520.667, height: 390.5 }, [8.333 + 520.667 * 639.5 / 640, 8.4],
     { x: 639, y: 0 }],
    // the very edges belong to the screen's last pixels
    [{ left: 0, top: 0, width: 640, height: 480 }, [640, 480], { x: 639, y: 479 }],
    [{ left: 10, top: 10, width: 640, height: 480 }, [9, 9], { x: 0, y: 0 }],
  ];
  for (const [box, [x, y], pixel] of cases) assert.deepEqual(pcPixel(box, x, y), pixel, JSON.stringify(box));
});

test("a link's mode is read from its query", () => {
  assert.equal(linkedMode("?mode=aanwijzen&palette=contrast"), "aanwijzen");
  assert.equal(linkedMode("?palette=contrast"), null);
});
