// The program's list services (page_lists.h), called by name once the
// program runs: a list checked by the program's own list reader, the
// editor's facts and its maps.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

let programReady = false;
const whenReady = [];

// Runs `action` once the program may be called.
export function onProgram(action) {
  if (programReady) action();
  else whenReady.push(action);
}

// The program has started: what waits for it runs after this call returns.
export function programStarted() {
  programReady = true;
  setTimeout(() => {
    while (whenReady.length > 0) whenReady.shift()();
  });
}

function program() {
  return globalThis.Module;
}

function withBytes(bytes, action) {
  const module = program();
  const at = module._malloc(bytes.length + 1);
  try {
    module.HEAPU8.set(bytes, at);
    module.HEAPU8[at + bytes.length] = 0;
    return action(at);
  } finally {
    module._free(at);
  }
}

function textAt(at) {
  const heap = program().HEAPU8;
  let end = at;
  while (heap[end] !== 0) ++end;
  return decoder.decode(heap.subarray(at, end));
}

// { ok, list } or { ok: false, message }, as --list would take the file.
export function checkList(bytes, name) {
  return withBytes(bytes, list => withBytes(encoder.encode(name), named =>
    JSON.parse(textAt(program()._zarv_check_list(list, bytes.length, named)))));
}

let factsRead = null;
export function facts() {
  if (!factsRead) factsRead = JSON.parse(textAt(program()._zarv_editor_facts()));
  return factsRead;
}

export function regionLabel(key) {
  const region = facts().regions.find(([k]) => k === key);
  return region ? region[1] : key;
}

// The palette indices of the whole screen with the map of `key`, or null.
export function editorMap(key, size) {
  return withBytes(encoder.encode(key), named => {
    const at = program()._zarv_editor_map(named);
    return at ? program().HEAPU8.slice(at, at + size) : null;
  });
}
