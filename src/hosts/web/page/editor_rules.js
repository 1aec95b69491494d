// The list editor's rules, apart from its panel: the list file it writes,
// where a marker may stand, what is wrong with a place, and the search.
import { screen } from "./facts.js";

// The list file: the question and the map's key, the count, and a place per
// line, its name in double quotes (which a name cannot hold).
export function listText(question, region, places) {
  const lines = [`"${question.replace(/"/g, "'")}",${region}`, String(places.length)];
  for (const place of places) lines.push(`"${place.name.replace(/"/g, "'")}",${place.x},${place.y}`);
  return lines.join("\r\n") + "\r\n";
}

// The top-left corner of a marker centred on a pixel, kept inside the map
// `area` (the program's editor facts).
export function corner(centreX, centreY, area, size) {
  const half = size >> 1;
  return {
    x: Math.min(Math.max(centreX - half, area.left), area.right - size + 1),
    y: Math.min(Math.max(centreY - half, area.top), area.bottom - size + 1),
  };
}

// Whether a stored place can stand on the map.
export function onMap(place, area, size) {
  return Boolean(place) && typeof place.name === "string" && Number.isInteger(place.x) &&
    Number.isInteger(place.y) && place.x >= area.left && place.x <= area.right - size + 1 &&
    place.y >= area.top && place.y <= area.bottom - size + 1;
}

// What is wrong with each place: too near another, or on the water of the
// map `map` (palette indices of the whole screen; null while it loads).
export function warnings(places, facts, map) {
  const { spacing, water, marker } = facts;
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
        for (let x = 0; x < marker.size; ++x) wet += map[(place.y + y) * screen.width + place.x + x] === water ? 1 : 0;
      }
      const half = marker.size >> 1;
      if (map[(place.y + half) * screen.width + place.x + half] === water && wet * 2 > marker.size * marker.size) {
        found.push("ligt in het water");
      }
    }
    return found;
  });
}

export const folded = text => text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();

// Up to eight of the gazetteer's places ([name, x, y]) for a search: those
// whose names start with it first, then those that hold it.
export function searched(places, wanted) {
  const starts = [];
  const contains = [];
  for (const entry of places) {
    const name = folded(entry[0]);
    if (name.startsWith(wanted)) starts.push(entry);
    else if (name.includes(wanted)) contains.push(entry);
    if (starts.length >= 8) break;
  }
  return starts.concat(contains).slice(0, 8);
}

// The gazetteer's place nearest a clicked pixel, within a few pixels: the
// new place's first name.
export function nearestName(places, x, y) {
  let nearest = "";
  let best = 4;
  for (const [name, px, py] of places) {
    const distance = Math.hypot(px - x, py - y);
    if (distance <= best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}
