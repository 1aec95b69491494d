import assert from "node:assert/strict";
import { test } from "node:test";
import { pictureBox } from "../../../src/hosts/web/page/scaling.js";

test("the picture's box in the room it has", () => {
  // room width, height, display pixels per CSS pixel -> box width, height, whole, sharp
  const cases = [
    [1366, 768, 1, 1024, 768, false, true], // between one and two: the largest 4:3 box, sharp
    [1920, 1080, 1, 1280, 960, true, false], // two fit, not three: twice, whole
    [1280, 960, 1, 1280, 960, true, false],
    [2000, 1500, 1, 1920, 1440, true, false], // three fit
    [640, 480, 1, 640, 480, true, false], // once, whole
    [390, 600, 1, 388, 291, false, false], // below one: smoothed down, a multiple of 4 wide
    [390, 600, 3, 1168 / 3, 876 / 3, false, true], // a phone's 3 display pixels a CSS pixel
    [1, 1, 1, 4, 3, false, false], // never smaller than 4 x 3
    [737, 390, 3, 520, 390, false, true], // a phone on its side: twice would leave a sixth and more unused
  ];
  for (const [roomWidth, roomHeight, ratio, width, height, whole, sharp] of cases) {
    assert.deepEqual(pictureBox(roomWidth, roomHeight, ratio), { width, height, whole, sharp },
                     `${roomWidth} x ${roomHeight} at ${ratio}`);
  }
});
