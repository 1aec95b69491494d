"use strict";
// The teacher's half of the page, beside the picture: the Resultaten panel,
// fed by the program as a quiz runs (hosts/web/page_results.cpp) and kept in
// this browser's storage only; and Eigen lijst: a list of one's own from a
// file, from the address after #lijst= or from inside the page, and an editor
// to make one. Lists are read by the program's own list reader
// (page_lists.h), so the page accepts exactly what --list accepts.
const zarvTeacher = (() => {
  // This page as it came, up to this script: the start of a copy of the page
  // with a list inside ("Download als pagina"). What follows this script
  // (the page's script, the program, its data) is taken when the copy is made.
  const pristine = document.documentElement.cloneNode(true);
  const thisScript = document.currentScript;

  const $ = id => document.getElementById(id);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  function element(tag, properties = {}, ...children) {
    const made = Object.assign(document.createElement(tag), properties);
    made.append(...children);
    return made;
  }

  function stored(name) {
    try {
      return localStorage.getItem("zarv-" + name);
    } catch (error) {
      return null;
    }
  }
  function store(name, value) {
    try {
      if (value === null) localStorage.removeItem("zarv-" + name);
      else localStorage.setItem("zarv-" + name, value);
      return true;
    } catch (error) {
      return false;
    }
  }

  function download(bytes, name, type) {
    const link = element("a", { href: URL.createObjectURL(new Blob([bytes], { type })), download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // A plain file name of the teacher's own words.
  function fileName(text, otherwise) {
    const plain = text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").replace(/[^A-Za-z0-9._-]+/g, "-")
      .replace(/^[-.]+|-+$/g, "").slice(0, 40);
    return plain || otherwise;
  }

  // Texts that the user's keys type go to the field, not to the quiz.
  for (const id of ["results", "lists"]) {
    $(id).addEventListener("keydown", event => {
      if (event.target.closest("input, select, textarea")) event.stopPropagation();
    });
  }

  // The switches beside the page's own: each shows its panel.
  function panelSwitch(switchId, panelId) {
    const button = $(switchId);
    const panel = $(panelId);
    const show = on => {
      panel.hidden = !on;
      button.setAttribute("aria-pressed", String(on));
    };
    button.addEventListener("click", () => {
      show(panel.hidden);
      store(panelId + "-open", panel.hidden ? null : "1");
    });
    if (stored(panelId + "-open") === "1") show(true);
  }

  // ---- The program's list services -------------------------------------

  let programReady = false;
  const whenReady = [];
  function onProgram(action) {
    if (programReady) action();
    else whenReady.push(action);
  }
  function withBytes(bytes, action) {
    const at = Module._malloc(bytes.length + 1);
    try {
      Module.HEAPU8.set(bytes, at);
      Module.HEAPU8[at + bytes.length] = 0;
      return action(at);
    } finally {
      Module._free(at);
    }
  }
  function textAt(at) {
    const heap = Module.HEAPU8;
    let end = at;
    while (heap[end] !== 0) ++end;
    return decoder.decode(heap.subarray(at, end));
  }
  function checkList(bytes, name) {
    return withBytes(bytes, list => withBytes(encoder.encode(name), named =>
      JSON.parse(textAt(Module._zarv_check_list(list, bytes.length, named)))));
  }
  let factsRead = null;
  function facts() {
    if (!factsRead) factsRead = JSON.parse(textAt(Module._zarv_editor_facts()));
    return factsRead;
  }
  function regionLabel(key) {
    const region = facts().regions.find(([k]) => k === key);
    return region ? region[1] : key;
  }

  // ---- Lists in links and in the page ----------------------------------

  function base64url(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }
  function fromBase64url(text) {
    try {
      const binary = atob(text.trim().replace(/-/g, "+").replace(/_/g, "/").replace(/ /g, "+"));
      if (binary.length > 1 << 20) return null; // no list is this large
      return Uint8Array.from(binary, c => c.charCodeAt(0));
    } catch (error) {
      return null;
    }
  }
  function hashList() {
    const settings = new URLSearchParams(location.hash.slice(1));
    return settings.has("lijst") ? { text: settings.get("lijst"), name: settings.get("naam") } : null;
  }
  function listName(name) {
    const plain = (name || "").replace(/[\u0000-\u001f\u007f/\\]/g, "").trim().slice(0, 60);
    return plain || "lijst-uit-de-link.txt";
  }
  function plainAddress() {
    const address = new URL(location.href);
    address.search = "";
    address.hash = "";
    return address.href;
  }
  function listLink(bytes, name) {
    return plainAddress() + "#lijst=" + base64url(bytes) + "&naam=" + encodeURIComponent(name);
  }
  // The page plays a list from its address: a new address, a new game.
  function playList(bytes, name) {
    history.replaceState(null, "", listLink(bytes, name));
    location.reload();
  }
  addEventListener("hashchange", () => location.reload());

  // ---- Resultaten ------------------------------------------------------

  const results = {
    list: $("results-list"),
    name: $("results-name"),
  };
  // The quiz under way in this page, as it is stored.
  let current = null;

  function savedResults() {
    try {
      const saved = JSON.parse(stored("resultaten"));
      if (saved && Array.isArray(saved.quizzes)) return saved;
    } catch (error) {
      // Unreadable: start again.
    }
    return { header: "", quizzes: [] };
  }
  // Keeps the quiz under way (read again first: another tab may have added its own).
  function saveCurrent() {
    const saved = savedResults();
    if (current) {
      saved.header = current.header;
      const at = saved.quizzes.findIndex(quiz => quiz.id === current.id);
      const kept = Object.assign({}, current);
      delete kept.header;
      if (at >= 0) saved.quizzes[at] = kept;
      else saved.quizzes.push(kept);
      // A school year of quizzes; the oldest go first.
      saved.quizzes.splice(0, Math.max(0, saved.quizzes.length - 1000));
    }
    $("results-unsaved").hidden = store("resultaten", JSON.stringify(saved));
    showResults(saved);
  }

  function shownTime(dateTime) {
    const parts = /^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d)/.exec(dateTime);
    return parts ? `${Number(parts[3])}-${Number(parts[2])}-${parts[1]} ${parts[4]}:${parts[5]}` : dateTime;
  }
  function shownKind(quiz) {
    return quiz.kind === "eigen lijst" ? `eigen lijst ${quiz.file} (${quiz.question})` : quiz.kind;
  }
  function shownEnding(quiz) {
    if (quiz.ending) return quiz.ending === "afgemaakt" ? "" : quiz.ending;
    return current && quiz.id === current.id ? "bezig" : "onderbroken";
  }

  function showResults(saved = savedResults()) {
    const items = saved.quizzes.slice().reverse().map(quiz => {
      const right = quiz.rows.filter(row => row.right).length;
      const wrong = quiz.rows.length - right;
      const ending = shownEnding(quiz);
      const item = element("li", { className: "quiz" },
        element("p", { className: "quiz-head" }, element("strong", { textContent: quiz.region }),
                ` · ${shownKind(quiz)} · ${shownTime(quiz.dateTime)}`),
        element("p", { className: "quiz-score",
                       textContent: `${right} goed, ${wrong} fout van ${quiz.count}${ending ? " · " + ending : ""}` }));
      const wrongRows = quiz.rows.filter(row => !row.right);
      if (wrongRows.length > 0) {
        item.append(element("p", { className: "wrong-title", textContent: "Fout beantwoord:" }),
          element("ul", { className: "wrong" }, ...wrongRows.map(row => {
            const line = element("li", {}, element("strong", { textContent: row.place }),
                                 row.answer ? ` (gekozen: ${row.answer})` : "");
            line.dataset.place = row.place;
            line.dataset.answer = row.answer;
            return line;
          })));
      }
      return item;
    });
    results.list.replaceChildren(...items);
    $("results-empty").hidden = items.length > 0;
    $("results-csv").disabled = !saved.header;
    $("results-print-name").textContent = results.name.value ? "Naam: " + results.name.value : "";
  }

  results.name.value = stored("naam") || "";
  results.name.addEventListener("input", () => {
    store("naam", results.name.value || null);
    showResults();
  });
  addEventListener("storage", event => {
    if (event.key === "zarv-resultaten") showResults();
  });

  // The same table as a results file: the header, then every row.
  function resultsCsv() {
    const saved = savedResults();
    const rows = saved.quizzes.map(quiz => quiz.csv !== undefined ? quiz.csv : quiz.rows.map(row => row.csv).join(""));
    return (saved.header || "") + rows.join("");
  }
  $("results-csv").addEventListener("click", () => {
    const day = new Date().toISOString().slice(0, 10);
    const who = fileName(results.name.value, "");
    download(encoder.encode(resultsCsv()), `resultaten${who ? "-" + who : ""}-${day}.csv`, "text/csv");
  });
  $("results-print").addEventListener("click", () => print());
  $("results-clear").addEventListener("click", () => {
    if (!confirm("Alle resultaten op dit apparaat wissen?")) return;
    current = null;
    store("resultaten", null);
    showResults();
  });
  panelSwitch("results-switch", "results");
  showResults();

  // ---- Eigen lijst -----------------------------------------------------

  let inUse = null; // the list this visit plays: { list, bytes, name }

  function regionHint(key) {
    return key === "1" ? "Kies in het hoofdmenu 1." : `Kies in het hoofdmenu ${key} en daarna 2 - Steden.`;
  }
  function showLinkBox(link, note) {
    $("link-box").hidden = false;
    $("link-text").value = link;
    $("link-note").textContent = note;
    $("link-text").select();
    $("link-box").scrollIntoView({ block: "nearest" });
  }
  function shareLink(bytes, name) {
    const link = listLink(bytes, name);
    const use = location.protocol === "file:" ? "Deze link werkt alleen op deze computer: zet de pagina op de " +
      "website van de school en maak daar de link." : "Wie de link opent, speelt meteen met de lijst.";
    showLinkBox(link, "Kopieer de link uit het vak. " + use);
    // Where the browser lets the page, the link is copied as well.
    if (navigator.clipboard) {
      navigator.clipboard.writeText(link).then(() => showLinkBox(link, "De link is gekopieerd. " + use),
                                               () => {});
    }
  }

  // A copy of this page with the list inside.
  function pageCopy(bytes, name) {
    const copy = pristine.cloneNode(true);
    const path = [];
    for (let node = thisScript; node !== document.documentElement; node = node.parentNode) {
      path.unshift([...node.parentNode.childNodes].indexOf(node));
    }
    let live = document.documentElement;
    let copied = copy;
    for (const index of path) {
      const liveChild = live.childNodes[index];
      for (let next = liveChild.nextSibling; next; next = next.nextSibling) copied.append(next.cloneNode(true));
      live = liveChild;
      copied = copied.childNodes[index];
    }
    for (const old of copy.querySelectorAll("#zarv-list")) old.remove();
    const list = element("script", { type: "text/plain", id: "zarv-list", textContent: base64url(bytes) });
    list.dataset.name = name;
    copied.before(list, "\n");
    return "<!doctype html>\n" + copy.outerHTML;
  }
  function downloadPage(bytes, name) {
    const page = pageCopy(bytes, name);
    const pageName = "zarv-quiz-" + fileName(name.replace(/\.txt$/i, ""), "lijst") + ".html";
    download(encoder.encode(page), pageName, "text/html");
  }

  function showProblem(text) {
    $("list-problem").hidden = !text;
    $("list-problem").textContent = text ? text.charAt(0).toUpperCase() + text.slice(1) : "";
  }

  $("list-open").addEventListener("click", () => $("list-file").click());
  $("list-file").addEventListener("change", async () => {
    const file = $("list-file").files[0];
    $("list-file").value = "";
    if (!file) return;
    showProblem("");
    if (file.size > 1 << 20) {
      showProblem(`${file.name} is veel groter dan een lijst.`);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    onProgram(() => {
      const checked = checkList(bytes, file.name);
      if (!checked.ok) showProblem(checked.message);
      else playList(bytes, file.name);
    });
  });

  function showInUse() {
    $("list-in-use").hidden = !inUse;
    $("list-intro").hidden = !!inUse;
    if (!inUse) return;
    const list = inUse.list;
    $("list-in-use-text").replaceChildren("De quiz speelt nu met de lijst ",
      element("strong", { textContent: list.file }),
      `: „${list.question}”, ${list.places.length} plaatsen op de kaart van ${regionLabel(list.region)}. ` +
      regionHint(list.region));
  }
  $("list-edit").addEventListener("click", () => editor.open(inUse.list));
  $("list-link").addEventListener("click", () => shareLink(inUse.bytes, inUse.name));
  $("list-page").addEventListener("click", () => downloadPage(inUse.bytes, inUse.name));
  $("list-stop").addEventListener("click", () => {
    // An empty list in the address also stands over one inside the page.
    history.replaceState(null, "", plainAddress() + ($("zarv-list") ? "#lijst=" : ""));
    location.reload();
  });

  // ---- The list editor -------------------------------------------------

  const editor = (() => {
    const canvas = $("editor-map");
    const context = canvas.getContext("2d");
    const places = []; // { name, x, y }: x and y the marker's top-left corner, as in the list file
    let region = "1";
    let maps = {}; // palette indices of each map, by region key
    let gazetteer = null;
    let chosen = -1; // the place whose row and marker are marked
    let moving = -1; // the place that the next click on the map moves
    let pending = null; // a place clicked on the map, waiting for its name
    let checked = null;

    const area = () => facts().area;
    const mapWidth = () => area().right - area().left + 1;
    const mapHeight = () => area().bottom - area().top + 1;

    function draft() {
      return { region, question: $("editor-question").value, name: $("editor-name").value, places };
    }
    function keepDraft() {
      store("lijst-concept", JSON.stringify(draft()));
    }

    // The list file the editor makes: the question and the map's key, the
    // count, and a place per line, its name in double quotes.
    function listText() {
      const question = $("editor-question").value.replace(/"/g, "'");
      const lines = [`"${question}",${region}`, String(places.length)];
      for (const place of places) lines.push(`"${place.name.replace(/"/g, "'")}",${place.x},${place.y}`);
      return lines.join("\r\n") + "\r\n";
    }
    function listFileName() {
      return fileName($("editor-name").value, "mijn-lijst") + ".txt";
    }

    function gazetteerPlaces() {
      if (gazetteer === null) {
        gazetteer = {};
        zarvPage.unpacked("zarv-gazetteer").then(stream => new Response(stream).json()).then(read => {
          gazetteer = read;
          search();
        }).catch(error => console.warn(error));
      }
      return gazetteer[region] || [];
    }
    const folded = text => text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();

    function corner(centreX, centreY) {
      const half = facts().marker.size >> 1;
      const a = area();
      const size = facts().marker.size;
      return {
        x: Math.min(Math.max(centreX - half, a.left), a.right - size + 1),
        y: Math.min(Math.max(centreY - half, a.top), a.bottom - size + 1),
      };
    }

    // What is wrong with each place: too near another, or on the water.
    function warnings() {
      const { spacing, water, marker } = facts();
      const map = maps[region];
      const width = 640;
      return places.map((place, i) => {
        const found = [];
        for (const [j, other] of places.entries()) {
          const distance = Math.hypot(place.x - other.x, place.y - other.y);
          if (j !== i && distance < spacing) {
            const shown = distance.toFixed(1).replace(".", ",");
            found.push(`te dicht bij ${other.name || "plaats " + (j + 1)} (${shown} punten; ${spacing} of meer is goed)`);
          }
        }
        if (map) {
          let wet = 0;
          for (let y = 0; y < marker.size; ++y) {
            for (let x = 0; x < marker.size; ++x) wet += map[(place.y + y) * width + place.x + x] === water ? 1 : 0;
          }
          const half = marker.size >> 1;
          if (map[(place.y + half) * width + place.x + half] === water && wet * 2 > marker.size * marker.size) {
            found.push("ligt in het water");
          }
        }
        return found;
      });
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
        const from = (a.top + y) * 640 + a.left;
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
      const palette = zarvPage.contrast() ? facts().contrastPalette : facts().palette;
      const image = new ImageData(width, height);
      for (let i = 0; i < indices.length; ++i) {
        const [r, g, b] = palette[indices[i]];
        image.data.set([r, g, b, 255], i * 4);
      }
      const scale = canvas.width / width;
      createImageBitmap(image).then(bitmap => {
        context.imageSmoothingEnabled = false;
        context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
        const warned = warnings();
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
      const warned = warnings();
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
      const bytes = encoder.encode(listText());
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
        const warned = warnings();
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
      const starts = [];
      const contains = [];
      for (const entry of all) {
        const name = folded(entry[0]);
        if (name.startsWith(wanted)) starts.push(entry);
        else if (name.includes(wanted)) contains.push(entry);
        if (starts.length >= 8) break;
      }
      const shown = starts.concat(contains).slice(0, 8);
      found.replaceChildren(...shown.map(([name, x, y]) => {
        const button = element("button", { type: "button", className: "found", textContent: name });
        button.addEventListener("click", () => {
          const at = corner(x, y);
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
      const at = corner(x, y);
      if (moving >= 0) {
        Object.assign(places[moving], at);
        moving = -1;
        changed(true);
        return;
      }
      // The nearest place of the gazetteer within a few pixels, as a first name.
      let nearest = "";
      let best = 4;
      for (const [name, px, py] of gazetteerPlaces()) {
        const distance = Math.hypot(px - x, py - y);
        if (distance <= best) {
          best = distance;
          nearest = name;
        }
      }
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
        if (!zarvPage.dataReady()) {
          setTimeout(tryMap, 100);
          return;
        }
        withBytes(encoder.encode(wanted), key => {
          const at = Module._zarv_editor_map(key);
          if (at) maps[wanted] = Module.HEAPU8.slice(at, at + 640 * 480);
        });
        changed(true);
      };
      draw();
      tryMap();
    }

    const regionChoice = $("editor-region");
    regionChoice.addEventListener("change", () => {
      if (places.length > 0 && !confirm("De plaatsen horen bij de kaart die er stond. Een andere kaart begint " +
                                        "met een lege lijst. Doorgaan?")) {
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

    function current() {
      return { bytes: encoder.encode(listText()), name: listFileName() };
    }
    $("editor-play").addEventListener("click", () => playList(current().bytes, current().name));
    $("editor-save").addEventListener("click", () => download(current().bytes, current().name, "text/plain"));
    $("editor-link").addEventListener("click", () => shareLink(current().bytes, current().name));
    $("editor-page").addEventListener("click", () => downloadPage(current().bytes, current().name));

    function fill(list) {
      region = list.region;
      places.length = 0;
      for (const place of list.places) places.push({ name: place.name, x: place.x, y: place.y });
      $("editor-question").value = list.question;
      $("editor-name").value = list.name.replace(/\.txt$/i, "");
      regionChoice.value = region;
    }

    let started = false;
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
          let saved = null;
          try {
            saved = JSON.parse(stored("lijst-concept"));
          } catch (error) {
            saved = null;
          }
          const usable = saved && Array.isArray(saved.places) && typeof saved.question === "string" &&
            typeof saved.name === "string" && facts().regions.some(([key]) => key === saved.region);
          const a = area();
          const size = facts().marker.size;
          const onMap = place => place && typeof place.name === "string" && Number.isInteger(place.x) &&
            Number.isInteger(place.y) && place.x >= a.left && place.x <= a.right - size + 1 && place.y >= a.top &&
            place.y <= a.bottom - size + 1;
          fill(usable ? { ...saved, places: saved.places.filter(onMap) }
            : { region: "1", question: "Welke stad is dit ?", name: "mijn-lijst", places: [] });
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
  })();

  $("list-new").addEventListener("click", () => editor.open(null));
  panelSwitch("lists-switch", "lists");

  // ---- What the program calls ------------------------------------------

  return {
    // As the program starts: the list this visit plays, if any. From now on
    // the page may call the program (once this call has returned).
    listSource() {
      programReady = true;
      setTimeout(() => {
        while (whenReady.length > 0) whenReady.shift()();
      });
      const linked = hashList();
      if (linked) {
        if (linked.text === "") return null;
        const bytes = fromBase64url(linked.text);
        return bytes ? { bytes, name: listName(linked.name) } : { broken: true };
      }
      const inside = $("zarv-list");
      if (inside) {
        const bytes = fromBase64url(inside.textContent);
        return bytes ? { bytes, name: listName(inside.dataset.name) } : { broken: true };
      }
      return null;
    },
    pendingList: null,
    listInUse(list) {
      inUse = { list, bytes: this.pendingList.bytes, name: this.pendingList.name };
      showInUse();
    },

    quizStarted(start) {
      current = Object.assign({ id: Date.now().toString(36) + Math.random().toString(36).slice(2, 8), ending: null,
                                rows: [] }, start);
      saveCurrent();
    },
    questionAnswered(answer) {
      if (!current) return;
      current.rows.push(answer);
      saveCurrent();
    },
    quizEnded(end) {
      if (!current) return;
      current.ending = end.ending;
      current.csv = end.csv;
      for (const row of current.rows) delete row.csv;
      saveCurrent();
      current = null;
    },
  };
})();
