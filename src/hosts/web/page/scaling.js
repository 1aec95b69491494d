// The picture's size in the room the page leaves it: the largest whole
// multiple of 640 x 480 where two or more fit, unless that leaves more than
// a sixth of the largest 4:3 box unused (a phone on its side: 1280 display
// pixels of 1560); else, from one on, the largest 4:3 box, drawn sharp (the
// screen doubled pixel for pixel on a second canvas, which the browser then
// smooths to the box); below one, the screen smoothed down to fit. Counted in
// the display's own pixels.
import { screen } from "./facts.js";

// The box for a room of `roomWidth` x `roomHeight` CSS pixels at `ratio`
// display pixels each: its size in CSS pixels, whether it is a whole multiple
// of the screen, and whether it is drawn sharp.
export function pictureBox(roomWidth, roomHeight, ratio) {
  const width = Math.floor(roomWidth * ratio);
  const height = Math.floor(roomHeight * ratio);
  const fits = Math.min(width / screen.width, height / screen.height);
  let boxWidth = screen.width * Math.floor(fits);
  let largest = Math.max(4, Math.min(width, Math.floor(height * 4 / 3)));
  largest -= largest % 4;
  if (fits < 2 || boxWidth < largest * 5 / 6) boxWidth = largest;
  const whole = boxWidth % screen.width === 0;
  return { width: boxWidth / ratio, height: boxWidth * 3 / 4 / ratio, whole, sharp: !whole && fits > 1 };
}
