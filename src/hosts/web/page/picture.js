// The picture: the program's frames on the canvases, sized to the room the
// page leaves them (scaling.js).
import { pictureBox } from "./scaling.js";
import { screen as size } from "./facts.js";

// A small band (as the animations change) is doubled from the program's
// pixels and put in directly, which costs less than copying it from the
// other canvas; a larger one is copied.
const mostDoubledHere = size.width * 16;

// The page's own column beside the picture, in display pixels (at 100 %
// zoom: as wide as the touch pad with its margins at 200 %); in CSS pixels,
// never narrower than the pad's three buttons of 44 with their gaps and
// margins, and as wide as a panel of the teacher's where one is open.
const sideRoom = 320;
const narrowestSide = 3 * 44 + 2 * 6 + 16;
const panelRoom = 30 * 16 + 24;

// Starts the picture on the page's canvases: #screen holds the screen as the
// program drew it, for whoever reads it back. It is shown for the first frame
// only (drawing that once more would delay it), so that the browser has
// nothing to pass on when it changes. From the second frame on, what is
// shown is redrawn a little every frame: drawn straight to the display, not
// through a copy of each frame (which would cost more than the drawing).
// That path passes on every change, shown or not, so only the canvas in view
// is kept up to date: the screen as it is (#plain), or doubled and smoothed
// down (#view).
export function startPicture(document, window) {
  const $ = id => document.getElementById(id);
  const screen = $("screen");
  const plain = $("plain");
  const view = $("view");
  const picture = $("picture");
  const stage = $("stage");
  const screenContext = screen.getContext("2d");
  const plainContext = plain.getContext("2d", { desynchronized: true });
  let viewContext = null; // made when first needed
  let shown = false;
  let image = null;
  let pixels = null; // the same pixels, one number each
  let doubled = null; // the picture doubled, as far as small bands brought it
  let doubledPixels = null; // the same, one number a pixel

  function drawView(x, y, width, height) {
    if (!viewContext) {
      viewContext = view.getContext("2d", { desynchronized: true });
      viewContext.imageSmoothingEnabled = false;
    }
    if (width * height > mostDoubledHere) {
      viewContext.drawImage(screen, x, y, width, height, 2 * x, 2 * y, 2 * width, 2 * height);
      return;
    }
    // The doubled pixels are kept in one image as large as the canvas, each
    // band doubled in its place there and only that part put: no image
    // made a band, whatever its size (the title's lines come in all).
    if (!doubled) {
      doubled = new window.ImageData(2 * size.width, 2 * size.height);
      doubledPixels = new Uint32Array(doubled.data.buffer);
    }
    const out = doubledPixels;
    const across = 2 * size.width;
    for (let row = y, end = y + height; row < end; ++row) {
      let at = 2 * row * across + 2 * x;
      for (let from = row * size.width + x, last = from + width; from < last; ++from, at += 2) {
        const pixel = pixels[from];
        out[at] = pixel;
        out[at + 1] = pixel;
        out[at + across] = pixel;
        out[at + across + 1] = pixel;
      }
    }
    viewContext.putImageData(doubled, 0, 0, 2 * x, 2 * y, 2 * width, 2 * height);
  }

  let sharpWanted = false;
  let inView = screen; // the canvas shown, and kept up to date
  let handingOver = false; // from the first frame's canvas, at the next frame
  function bringIntoView() {
    const wanted = sharpWanted ? view : plain;
    if (wanted === inView) return;
    if (wanted === view) drawView(0, 0, size.width, size.height);
    else plainContext.drawImage(screen, 0, 0);
    inView = wanted;
    for (const canvas of [screen, plain, view]) canvas.hidden = canvas !== inView;
  }
  // Beside the picture (in landscape) the page's own column gets what the
  // picture leaves it, and the picture is sized first, in the display's
  // pixels: from the room less sideRoom of them, which the column takes at
  // 100 % zoom. So a zoomed-in page (or a phone on its side) makes the
  // column's buttons larger, not the picture smaller; an open panel of the
  // teacher's gets the room it needs. Standing, the picture has the whole
  // width, and the column what is left below it.
  const side = $("side");
  const body = document.body;
  const landscape = window.matchMedia("(orientation: landscape)");
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    let room = stage.getBoundingClientRect();
    if (landscape.matches) {
      const style = window.getComputedStyle(body);
      const width = body.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const height = body.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      let reserve = Math.max(sideRoom / ratio, narrowestSide);
      if (side.querySelector(".panel:not([hidden])")) reserve = Math.max(reserve, Math.min(panelRoom, width / 2));
      room = { width: width - reserve, height };
      const box = pictureBox(room.width, room.height, ratio);
      side.style.width = width - box.width + "px";
      side.style.maxWidth = "none";
    } else {
      side.style.width = "";
      side.style.maxWidth = "";
    }
    const box = pictureBox(room.width, room.height, ratio);
    picture.style.width = box.width + "px";
    picture.style.height = box.height + "px";
    screen.classList.toggle("whole", box.whole);
    plain.classList.toggle("whole", box.whole);
    sharpWanted = box.sharp;
    if (inView !== screen) bringIntoView();
  }
  // Sized whenever the room for it changes, the first layout included: at
  // once the first time (before the first paint), from then on at the next
  // frame, so that the column's new width is not a change of the room
  // within the same observation.
  let fitted = false;
  let fitting = false;
  const fitSoon = () => {
    if (!fitted) {
      fitted = true;
      fit();
      return;
    }
    if (fitting) return;
    fitting = true;
    window.requestAnimationFrame(() => {
      fitting = false;
      fit();
    });
  };
  // The page waits to be painted (shell.html) until the picture's first
  // frame is drawn: a paint of the page before it, with the picture still
  // empty, would hold that frame back. Where the program is slow to come (a
  // slow link), the page is painted without it, 150 ms after the start.
  function letPaint() {
    if (document.getElementById("picture-drawn")) return;
    const drawn = document.createElement("span");
    drawn.id = "picture-drawn";
    drawn.hidden = true;
    body.append(drawn);
  }
  window.setTimeout(letPaint, Math.max(0, 150 - window.performance.now()));

  const observer = new window.ResizeObserver(fitSoon);
  for (const element of [body, stage, ...side.querySelectorAll(".panel")]) observer.observe(element);
  window.addEventListener("resize", fitSoon);

  return {
    show(buffer, pointer, x, y, width, height) {
      if (!image || image.data.buffer !== buffer || image.data.byteOffset !== pointer) {
        image = new window.ImageData(new Uint8ClampedArray(buffer, pointer, size.width * size.height * 4),
                                     size.width, size.height);
        pixels = new Uint32Array(buffer, pointer, size.width * size.height);
      }
      screenContext.putImageData(image, 0, 0, x, y, width, height);
      if (inView === view) {
        drawView(x, y, width, height);
      } else if (inView === plain) {
        plainContext.putImageData(image, 0, 0, x, y, width, height);
      } else if (!handingOver) {
        // The first frame shows at once (smoothed, if it is to be sharp);
        // the canvas kept up to date from the next.
        handingOver = true;
        window.requestAnimationFrame(bringIntoView);
      }
      if (!shown) {
        shown = true;
        window.performance.mark("first-frame");
        letPaint();
      }
    },
    // The page's state for whoever watches it (the tests): on the canvas.
    mark({ state, exit }) {
      screen.dataset.state = state;
      if (exit >= 0) screen.dataset.exit = String(exit);
      else delete screen.dataset.exit;
    },
  };
}
