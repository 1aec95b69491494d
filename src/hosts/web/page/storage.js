// This browser's storage, under names of the page's own ("zarv-..."). A page
// without storage (a private window, storage turned off) forgets, and plays
// all the same.

let backend = null; // the tests' stand-in; otherwise the browser's own

// Stands a storage of the tests' own in for the browser's.
export function useStorage(standIn) {
  backend = standIn;
}

function storage() {
  return backend || globalThis.localStorage;
}

export function stored(name) {
  try {
    return storage().getItem("zarv-" + name);
  } catch (error) {
    return null;
  }
}

// Whether it was kept; null removes it.
export function store(name, value) {
  try {
    if (value === null) storage().removeItem("zarv-" + name);
    else storage().setItem("zarv-" + name, value);
    return true;
  } catch (error) {
    return false;
  }
}

// A switch, stored as "1" or "0".
export function remembered(name, otherwise) {
  const value = stored(name);
  return value === null ? otherwise : value === "1";
}

export function remember(name, on) {
  store(name, on ? "1" : "0");
}
