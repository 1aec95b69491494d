// The linter's rules for the page's modules, their unit tests and the page
// drivers and benchmarks. Run from the project's root:
// tests/web/node_modules/.bin/eslint -c tests/web/eslint.config.mjs src/hosts/web tests/web
import js from "@eslint/js";

const readonly = names => Object.fromEntries(names.map(name => [name, "readonly"]));

// What the page's modules use of the browser; the program's own globals
// (Module, zarvPage) are reached through globalThis.
const browser = readonly(["document", "window", "location", "navigator", "localStorage", "console", "setTimeout",
  "clearTimeout", "URL", "URLSearchParams", "Blob", "TextEncoder", "TextDecoder", "Response", "DecompressionStream",
  "WebAssembly", "ImageData", "createImageBitmap", "atob", "btoa", "Event", "EventTarget", "performance",
  "requestAnimationFrame", "ResizeObserver", "matchMedia", "addEventListener", "globalThis", "self", "caches",
  "fetch", "clients", "crypto", "AbortController"]);
const node = readonly(["process", "Buffer", "console", "setTimeout", "clearTimeout", "URL", "TextEncoder",
  "TextDecoder", "Event", "EventTarget", "globalThis", "atob", "btoa", "structuredClone"]);

// The drivers' page.evaluate bodies run in the page, with its window's names.
const inPage = readonly(["getComputedStyle", "innerWidth", "innerHeight", "devicePixelRatio", "DataTransfer", "File"]);

export default [
  { ignores: ["**/node_modules/**"] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022, sourceType: "module" },
    rules: {
      "no-var": "error",
      "prefer-const": "error",
      eqeqeq: "error",
      "no-shadow": ["error", { builtinGlobals: false }],
      "no-unused-vars": ["error", { caughtErrors: "none", ignoreRestSiblings: true }],
      "no-implicit-globals": "error",
    },
  },
  { files: ["src/hosts/web/**/*.js"], languageOptions: { globals: browser } },
  // The service worker is a classic script of its own, its functions its
  // own globals.
  { files: ["src/hosts/web/service-worker.js"], languageOptions: { sourceType: "script" },
    rules: { "no-implicit-globals": "off" } },
  { files: ["tests/web/**/*.mjs"], languageOptions: { globals: { ...node, ...browser, ...inPage } } },
];
