// The program and its data, gzipped and in base64 in the page itself (the
// page build, tools/web/make_page.py, puts them there), so that the one file
// plays opened from the disk as well as from a server.

// The bytes of the page's packed element `id`, unpacked, as a stream.
export function unpacked(document, id) {
  const text = document.getElementById(id).textContent;
  let bytes;
  if (Uint8Array.fromBase64) {
    bytes = Uint8Array.fromBase64(text);
  } else {
    const binary = atob(text);
    bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  }
  // Streamed from a Response: a Blob would first hand the bytes to the
  // browser's own process, which costs more than unpacking them.
  return Promise.resolve(new Response(bytes).body.pipeThrough(new DecompressionStream("gzip")));
}

// `cannotPlay` is told of anything that keeps the program from running.
export function startLoader(document, cannotPlay) {
  let compiled = null;
  // The data files, asked for by the program once its first frame shows:
  // their bytes one after another, and their names and sizes in that order
  // (which the program reads, hosts/web/page_data.cpp).
  let data = null;
  let dataAsked = false;
  function loadData() {
    const list = document.getElementById("zarv-data").dataset.files;
    unpacked(document, "zarv-data").then(stream => new Response(stream).arrayBuffer()).then(buffer => {
      data = { bytes: new Uint8Array(buffer), list };
    }).catch(cannotPlay);
  }
  return {
    // The module has been read: it is handed to the compiler at once, and
    // compiles while the rest of the page is read. A browser without what
    // this needs gets a promise that fails, and with it the page's message.
    compile() {
      compiled = Promise.resolve().then(() => unpacked(document, "zarv-code")).then(stream =>
        WebAssembly.compileStreaming(new Response(stream, { headers: { "Content-Type": "application/wasm" } })));
      compiled.catch(cannotPlay);
    },
    instantiate(imports, done) {
      compiled.then(module => WebAssembly.instantiate(module, imports).then(instance => done(instance, module)))
        .catch(cannotPlay);
    },
    // Whether the data is there; the first call starts unpacking it.
    dataReady() {
      if (dataAsked) return data !== null;
      dataAsked = true;
      if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", loadData);
      else loadData();
      return false;
    },
    data: () => data,
  };
}
