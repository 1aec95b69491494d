// The list editor: a list of one's own made on the map, by name from the
// gazetteer or by a click; kept as a draft in this browser while it is made.
import { $, download, element, fileName } from "./dom.js";
import { corner, listText, nearestName, onMap, searched, warnings, folded } from "./editor_rules.js";
import { screen } from "./facts.js";
import { playList } from "./links.js";
import { checkList, editorMap, facts, onProgram } from "./program.js";
import { downloadPage, shareLink } from "./sharing.js";
import { store, stored } from "./storage.js";

// `page` is the page's half (page.js): its palette switch and its packed data.
export function startEditor(window, page) {
  const encoder = new TextEncoder();
  const canvas = $("editor-map");
  const context = canvas.getContext("2d");
  const places = []; // { name, x, y }: x and y the marker's top-left corner, as in the list file
  let region = "1";
  const maps = {}; // palette indices of each map, by region key
  let gazetteer = null;
  let chosen = -1; // the place whose row and marker are marked
  let moving = -1; // the place that the next click on the map moves
  let pending = null; // a place clicked on the map, waiting for its name
  let checked = null;

  const area = () => facts().area;
  const mapWidth = () => area().right - area().left + 1;
  const mapHeight = () => area().bottom - area().top + 1;
  const text = () => listText($("editor-question").value, region, places);
  const listFileName = () => fileName($("editor-name").value, "mijn-lijst") + ".txt";
  const placeWarnings = () => warnings(places, facts(), maps[region]);
  const cornerAt = (x, y) => corner(x, y, area(), facts().marker.size);

  function keepDraft() {
    store("lijst-concept", JSON.stringify({ region, question: $("editor-question").value,
                                            name: $("editor-name").value, places }));
  }

  function gazetteerPlaces() {
    if (gazetteer === null) {
      gazetteer = {};
      page.unpacked("zarv-gazetteer").then(stream => new Response(stream).json()).then(read => {
        gazetteer = read;
        search();
      }).catch(error => console.warn(error));
    }
    return gazetteer[region] || [];
  }

  function draw() {
    const map = maps[region];
    const a = area();
    const width = mapWidth();
    const height = mapHeight();
    if (!map) {
      context.fillStyle = "#000";
      context.fillRect(0, 0, canvas.width, canvas.height);
      return;
    }
    const { marker } = facts();
    const indices = new Uint8Array(width * height);
    for (let y = 0; y < height; ++y) {
      const from = (a.top + y) * screen.width + a.left;
      indices.set(map.subarray(from, from + width), y * width);
    }
    const shown = pending ? places.concat([pending]) : places;
    for (const place of shown) {
      for (let y = 0; y < marker.size; ++y) {
        for (let x = 0; x < marker.size; ++x) {
          indices[(place.y - a.top + y) * width + place.x - a.left + x] ^= marker.xor[y * marker.size + x];
        }
      }
    }
    const palette = page.contrast() ? facts().contrastPalette : facts().palette;
    const image = new ImageData(width, height);
    for (let i = 0; i < indices.length; ++i) {
      const [r, g, b] = palette[indices[i]];
      image.data.set([r, g, b, 255], i * 4);
    }
    const scale = canvas.width / width;
    createImageBitmap(image).then(bitmap => {
      context.imageSmoothingEnabled = false;
      context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
      const warned = placeWarnings();
      const ring = (place, colour) => {
        context.strokeStyle = colour;
        context.lineWidth = 2;
        context.strokeRect((place.x - a.left - 2) * scale, (place.y - a.top - 2) * scale,
                           (marker.size + 4) * scale, (marker.size + 4) * scale);
      };
      places.forEach((place, i) => {
        if (warned[i].length > 0) ring(place, "#ff5555");
      });
      if (chosen >= 0 && places[chosen]) ring(places[chosen], "#ffff55");
      if (pending) ring(pending, "#ffff55");
    });
  }

  function showPlaces() {
    const warned = placeWarnings();
    const rows = places.map((place, i) => {
      const name = element("input", { value: place.name, autocomplete: "off" });
      name.setAttribute("aria-label", `Naam van plaats ${i + 1}`);
      name.addEventListener("input", () => {
        place.name = name.value.trim();
        changed(false);
      });
      name.addEventListener("focus", () => {
        chosen = i;
        draw();
      });
      const move = element("button", { type: "button",
                                        textContent: moving === i ? "Klik op de kaart" : "Verplaatsen" });
      move.addEventListener("click", () => {
        moving = moving === i ? -1 : i;
        chosen = i;
        showPlaces();
        draw();
      });
      const remove = element("button", { type: "button", textContent: "Weg" });
      remove.setAttribute("aria-label", `Plaats ${i + 1} weghalen`);
      remove.addEventListener("click", () => {
        places.splice(i, 1);
        chosen = -1;
        moving = -1;
        changed(true);
      });
      const row = element("li", { className: chosen === i ? "chosen" : "" },
        element("div", { className: "place-line" }, name,
                element("span", { className: "position", textContent: `${place.x}, ${place.y}` }), move, remove));
      row.dataset.x = place.x;
      row.dataset.y = place.y;
      for (const warning of warned[i]) row.append(element("p", { className: "warning", textContent: warning }));
      return row;
    });
    $("editor-places").replaceChildren(...rows);
  }

  function check() {
    const bytes = encoder.encode(text());
    checked = places.length > 0 ? checkList(bytes, listFileName()) : { ok: false, message: "" };
    const room = facts().placesMax - places.length;
    let status = `${places.length} ${places.length === 1 ? "plaats" : "plaatsen"}`;
    if (places.length === 0) status = "Nog geen plaatsen.";
    else if (!checked.ok) status += ". Nog niet klaar: " + checked.message;
    else status += room > 0 ? `; er kunnen er nog ${room} bij.` : "; de lijst is vol.";
    $("editor-status").textContent = status;
    for (const id of ["editor-play", "editor-save", "editor-link", "editor-page"]) $(id).disabled = !checked.ok;
  }

  function changed(redrawRows) {
    keepDraft();
    check();
    if (redrawRows) showPlaces();
    else {
      // Keep the field being typed in; refresh the warnings only.
      const warned = placeWarnings();
      [...$("editor-places").children].forEach((row, i) => {
        for (const old of row.querySelectorAll(".warning")) old.remove();
        for (const warning of warned[i] || []) {
          row.append(element("p", { className: "warning", textContent: warning }));
        }
      });
    }
    draw();
  }

  function add(name, x, y) {
    if (places.length >= facts().placesMax) {
      $("editor-status").textContent = `Er passen ten hoogste ${facts().placesMax} plaatsen in een lijst.`;
      return;
    }
    places.push({ name: name.replace(/"/g, "'").trim(), x, y });
    chosen = places.length - 1;
    changed(true);
  }

  function search() {
    const wanted = folded($("editor-search").value.trim());
    const found = $("editor-found");
    if (!wanted) {
      found.replaceChildren();
      return;
    }
    const all = gazetteerPlaces();
    const shown = searched(all, wanted);
    found.replaceChildren(...shown.map(({ name, x, y, label }) => {
      const button = element("button", { type: "button", className: "found", textContent: label });
      button.addEventListener("click", () => {
        const at = cornerAt(x, y);
        add(name, at.x, at.y);
        $("editor-search").value = "";
        search();
        $("editor-search").focus();
      });
      return button;
    }));
    if (shown.length === 0) found.append(element("p", { className: "note", textContent: all.length ?
      "Geen plaats gevonden. Klik dan op de kaart." : "De plaatsen worden geladen." }));
  }
  $("editor-search").addEventListener("input", search);
  $("editor-search").addEventListener("keydown", event => {
    const first = $("editor-found").querySelector("button");
    if (event.key === "Enter" && first) first.click();
  });

  // A click or tap on the map: a new place there, or the place being moved.
  canvas.addEventListener("click", event => {
    const box = canvas.getBoundingClientRect();
    const x = area().left + Math.floor((event.clientX - box.left) / box.width * mapWidth());
    const y = area().top + Math.floor((event.clientY - box.top) / box.height * mapHeight());
    const at = cornerAt(x, y);
    if (moving >= 0) {
      Object.assign(places[moving], at);
      moving = -1;
      changed(true);
      return;
    }
    const nearest = nearestName(gazetteerPlaces(), x, y);
    pending = { name: nearest, ...at };
    $("editor-new").hidden = false;
    $("editor-new-label").textContent = `Naam van de nieuwe plaats op ${at.x}, ${at.y}`;
    $("editor-new-name").value = nearest;
    $("editor-new-name").focus();
    $("editor-new-name").select();
    draw();
  });
  function endPending(keep) {
    const name = $("editor-new-name").value.trim();
    if (keep && !name) {
      $("editor-new-name").focus();
      return;
    }
    const place = pending;
    pending = null;
    $("editor-new").hidden = true;
    if (keep) add(name, place.x, place.y);
    else draw();
  }
  $("editor-new-add").addEventListener("click", () => endPending(true));
  $("editor-new-cancel").addEventListener("click", () => endPending(false));
  $("editor-new-name").addEventListener("keydown", event => {
    if (event.key === "Enter") endPending(true);
    if (event.key === "Escape") endPending(false);
  });

  function showMap() {
    if (maps[region]) {
      draw();
      return;
    }
    const wanted = region;
    const tryMap = () => {
      if (!page.dataReady()) {
        setTimeout(tryMap, 100);
        return;
      }
      const map = editorMap(wanted, screen.width * screen.height);
      if (map) maps[wanted] = map;
      changed(true);
    };
    draw();
    tryMap();
  }

  const regionChoice = $("editor-region");
  regionChoice.addEventListener("change", () => {
    if (places.length > 0 && !window.confirm("De plaatsen horen bij de kaart die er stond. Een andere kaart " +
                                             "begint met een lege lijst. Doorgaan?")) {
      regionChoice.value = region;
      return;
    }
    places.length = 0;
    region = regionChoice.value;
    chosen = moving = -1;
    search();
    showMap();
    changed(true);
  });
  // The map in the colours the picture shows.
  $("contrast-switch").addEventListener("click", () => setTimeout(draw));
  $("editor-question").addEventListener("input", () => changed(false));
  $("editor-name").addEventListener("input", () => changed(false));

  const made = () => ({ bytes: encoder.encode(text()), name: listFileName() });
  $("editor-play").addEventListener("click", () => playList(window, made().bytes, made().name));
  $("editor-save").addEventListener("click", () => download(made().bytes, made().name, "text/plain"));
  $("editor-link").addEventListener("click", () => shareLink(made().bytes, made().name));
  $("editor-page").addEventListener("click", () => downloadPage(made().bytes, made().name));

  function fill(list) {
    region = list.region;
    places.length = 0;
    for (const place of list.places) places.push({ name: place.name, x: place.x, y: place.y });
    $("editor-question").value = list.question;
    $("editor-name").value = list.name.replace(/\.txt$/i, "");
    regionChoice.value = region;
  }

  // The draft kept from the last visit, if it can still be used.
  function draft() {
    let saved = null;
    try {
      saved = JSON.parse(stored("lijst-concept"));
    } catch (error) {
      saved = null;
    }
    const usable = saved && Array.isArray(saved.places) && typeof saved.question === "string" &&
      typeof saved.name === "string" && facts().regions.some(([key]) => key === saved.region);
    const size = facts().marker.size;
    return usable ? { ...saved, places: saved.places.filter(place => onMap(place, area(), size)) }
      : { region: "1", question: "Welke stad is dit ?", name: "mijn-lijst", places: [] };
  }

  let started = false;
  // Opens the editor on a list the program read, or on the draft with null.
  function open(list) {
    onProgram(() => {
      if (!started) {
        started = true;
        regionChoice.replaceChildren(...facts().regions.map(([key, label]) =>
          element("option", { value: key, textContent: `${key} ${label}` })));
        $("editor-question").maxLength = facts().questionMax;
      }
      if (list) {
        fill({ region: list.region, question: list.question, name: list.file, places: list.places.map(
          ([name, x, y]) => ({ name, x, y })) });
      } else {
        fill(draft());
      }
      $("editor").hidden = false;
      $("lists").hidden = false;
      $("lists-switch").setAttribute("aria-pressed", "true");
      chosen = moving = -1;
      showMap();
      changed(true);
      $("editor").scrollIntoView({ block: "start" });
    });
  }
  return { open };
}
