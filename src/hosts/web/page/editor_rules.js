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

// Letters without an accent to lose that a teacher may type as their plain
// letters (the atlas writes Łódź as Lódz, Tromsø as Tromso).
const plainLetters = { ł: "l", ø: "o", đ: "d", ð: "d", ħ: "h", ı: "i", ß: "ss", æ: "ae", œ: "oe", þ: "th" };

// A name as the search compares it: lower case, no accents, plain letters,
// a hyphen as a space ("Lodz", "lodz", "Łódź" and "Lódz" are one).
export const folded = text => text.toLowerCase().normalize("NFD").replace(/[\u0300-\u036f]/g, "")
  .replace(/[łøđðħıßæœþ]/g, letter => plainLetters[letter]).replace(/\u2019/g, "'").replace(/-/g, " ");

// Each gazetteer's names folded once, and how often each name occurs.
const prepared = new WeakMap();
function prepare(places) {
  if (!prepared.has(places)) {
    const counts = new Map();
    for (const [name] of places) counts.set(name, (counts.get(name) || 0) + 1);
    prepared.set(places, { counts, keys: places.map(entry => [entry[0], ...(entry[4] || [])].map(folded)) });
  }
  return prepared.get(places);
}

// Up to eight of the gazetteer's places ([name, x, y, where, [other names]])
// for a search, `wanted` folded: those whose name or other name is it first,
// then those whose names start with it, then those that hold it. Each as
// { name, x, y, label }: the name found (an other name where that one was
// searched for: "Den Bosch"), and the button's text, which says the
// gazetteer's name beside an other name, and where a name lies that the map
// has more than once ("Valkenburg (Limburg)").
export function searched(places, wanted) {
  const { counts, keys } = prepare(places);
  const found = [[], [], []];
  places.forEach((entry, i) => {
    let best = null;
    keys[i].forEach((key, k) => {
      const rank = key === wanted ? 0 : key.startsWith(wanted) ? 1 : key.includes(wanted) ? 2 : 3;
      if (rank < 3 && (!best || rank < best.rank)) best = { rank, k };
    });
    if (best && found[best.rank].length < 8) found[best.rank].push([entry, best.k]);
  });
  return found.flat().slice(0, 8).map(([[name, x, y, where, others], k]) => {
    const shown = k === 0 ? name : others[k - 1];
    const about = [k === 0 ? "" : name, counts.get(name) > 1 && where ? where : ""].filter(Boolean).join(", ");
    return { name: shown, x, y, label: about ? `${shown} (${about})` : shown };
  });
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
