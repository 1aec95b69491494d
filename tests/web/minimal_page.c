/* The smallest emscripten page the page's load is weighed against in the
   benchmark (measure_idle.mjs): one 640 x 480 frame, drawn from WebAssembly
   memory into the canvas. */
#include <emscripten.h>
#include <stdlib.h>

EM_JS(void, draw, (const unsigned char* rgba), {
    const canvas = document.getElementById("screen");
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
    canvas.getContext("2d").putImageData(new ImageData(pixels, 640, 480), 0, 0);
    performance.mark("first-frame");
});

int main(void)
{
    unsigned char* rgba = calloc(640 * 480, 4);
    draw(rgba);
    return 0;
}
