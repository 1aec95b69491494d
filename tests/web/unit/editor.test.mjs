import assert from "node:assert/strict";
import { test } from "node:test";
import { readFileSync } from "node:fs";
import { URL } from "node:url";
import { corner, folded, listText, nearestName, onMap, searched, warnings }
  from "../../../src/hosts/web/page/editor_rules.js";
import { mapArea, marker, markerSpacing, screen, water } from "../../../src/hosts/web/page/facts.js";

const facts = { spacing: markerSpacing, water, marker: { size: marker.size } };
const area = { left: mapArea.left, top: mapArea.top, right: mapArea.right, bottom: mapArea.bottom };

test("the list file: the question and map, the count, a quoted name and corner a line, CR LF", () => {
  const places = [{ name: "Den Burg", x: 440, y: 83 }, { name: 'Het "Oude" Dorp', x: 500, y: 60 }];
  assert.equal(listText('Welk "eiland" is dit ?', "1", places),
               "\"Welk 'eiland' is dit ?\",1\r\n2\r\n\"Den Burg\",440,83\r\n\"Het 'Oude' Dorp\",500,60\r\n");
  assert.equal(listText("Welke stad is dit ?", "3", []), '"Welke stad is dit ?",3\r\n0\r\n');
});

test("a marker's corner from the pixel at its centre, kept on the map", () => {
  const size = marker.size;
  const offset = marker.centreOffset;
  assert.deepEqual(corner(450, 200, area, size), { x: 450 - offset, y: 200 - offset });
  assert.deepEqual(corner(area.left, area.top, area, size), { x: area.left, y: area.top });
  assert.deepEqual(corner(area.right, area.bottom, area, size),
                   { x: area.right - size + 1, y: area.bottom - size + 1 });
  assert.deepEqual(corner(0, 479, area, size), { x: area.left, y: area.bottom - size + 1 });
});

test("a stored place stands on the map or is left out", () => {
  const size = marker.size;
  const cases = [[{ name: "a", x: area.left, y: area.top }, true],
                 [{ name: "a", x: area.right - size + 1, y: area.bottom - size + 1 }, true],
                 [{ name: "a", x: area.right - size + 2, y: 100 }, false], [{ name: "a", x: area.left - 1, y: 100 }, false],
                 [{ name: "a", x: 400, y: area.bottom - size + 2 }, false], [{ name: "a", x: 400.5, y: 100 }, false],
                 [{ name: 3, x: 400, y: 100 }, false], [{ x: 400, y: 100 }, false], [null, false]];
  for (const [place, kept] of cases) assert.equal(onMap(place, area, size), kept, JSON.stringify(place));
});

test("places nearer than the marker spacing are too near; at the spacing they are not", () => {
  const at = (x, y, name = "") => ({ name, x, y });
  const cases = [
    [[at(400, 100, "Texel"), at(400 + markerSpacing, 100)], [[], []]],
    [[at(400, 100, "Texel"), at(400 + markerSpacing - 1, 100)],
     [[`te dicht bij plaats 2 (${markerSpacing - 1},0 punten; ${markerSpacing} of meer is goed)`],
      [`te dicht bij Texel (${markerSpacing - 1},0 punten; ${markerSpacing} of meer is goed)`]]],
    [[at(400, 100, "a"), at(405, 105, "b")],
     [["te dicht bij b (7,1 punten; 8 of meer is goed)"], ["te dicht bij a (7,1 punten; 8 of meer is goed)"]]],
    [[at(400, 100, "a"), at(406, 106, "b")], [[], []]],
  ];
  for (const [places, expected] of cases) assert.deepEqual(warnings(places, facts, null), expected);
});

test("a marker mostly on the water, its centre too, lies in the water", () => {
  const land = 2;
  const map = new Uint8Array(screen.width * screen.height).fill(land);
  const wet = (x0, y0, x1, y1) => {
    for (let y = y0; y < y1; ++y) map.fill(water, y * screen.width + x0, y * screen.width + x1);
  };
  wet(400, 100, 420, 120); // a lake
  const size = marker.size;
  const cases = [[400, 100, true], [400 + 20 - size, 100, true], // wholly inside
                 [400 + 20 - 4, 100, true], // four columns of seven wet, the centre too
                 [400 + 20 - 3, 100, false], // three columns wet, the centre dry
                 [397, 97, false], // the centre wet, 16 pixels of 49
                 [394, 94, false], [500, 300, false]];
  for (const [x, y, inWater] of cases) {
    assert.deepEqual(warnings([{ name: "a", x, y }], facts, map), [inWater ? ["ligt in het water"] : []], `${x}, ${y}`);
  }
});

test("the search: names that start with it first, then names that hold it, without accents, eight at most", () => {
  const places = [["Den Haag", 1, 1], ["Haarlem", 2, 2], ["Hoofddorp", 3, 3], ["Den Helder", 4, 4],
                  ["Curaçao", 5, 5], ...Array.from({ length: 10 }, (_, i) => [`Haaksbergen ${i}`, 9, 9])];
  assert.deepEqual(searched(places, "den").map(hit => hit.name), ["Den Haag", "Den Helder"]);
  assert.deepEqual(searched(places, "haag").map(hit => hit.name), ["Den Haag"]);
  assert.deepEqual(searched(places, "curac").map(hit => hit.name), ["Curaçao"]);
  const haa = searched(places, "haa").map(hit => hit.name);
  assert.equal(haa.length, 8);
  assert.deepEqual(haa.slice(0, 2), ["Haarlem", "Haaksbergen 0"]);
});

test("the search folds case, accents and the letters code page 437 lacks, on both sides", () => {
  const places = [["Lódz", 1, 1, "Polen"], ["Tromso", 2, 2, "Noorwegen"], ["Nieuw-Vennep", 3, 3, "Noord-Holland"],
                  ["'s-Hertogenbosch", 4, 4, "Noord-Brabant"], ["Straße", 5, 5, "Duitsland"]];
  const cases = [["Lodz", "Lódz"], ["lodz", "Lódz"], ["Łódź", "Lódz"], ["Lódz", "Lódz"], ["ŁÓDŹ", "Lódz"],
                 ["Tromsø", "Tromso"], ["nieuw vennep", "Nieuw-Vennep"], ["Nieuw-Vennep", "Nieuw-Vennep"],
                 ["s hertogenbosch", "'s-Hertogenbosch"], ["’s-Hertogenbosch", "'s-Hertogenbosch"],
                 ["strasse", "Straße"]];
  for (const [typed, found] of cases) {
    assert.deepEqual(searched(places, folded(typed)).map(hit => hit.name), [found], typed);
  }
});

test("an equal name shows where it lies, an other name the gazetteer's name, and an exact name comes first", () => {
  const places = [["Valkenburg", 10, 20, "Zuid-Holland"], ["Valkenburgerweg", 11, 21, "Limburg"],
                  ["Valkenburg", 30, 40, "Limburg"], ["'s-Hertogenbosch", 50, 60, "Noord-Brabant", ["Den Bosch"]],
                  ["Bosschenhoofd", 51, 61, "Noord-Brabant"], ["Friesland", 70, 80, "provincie", ["Fryslân"]],
                  ["Groningen", 1, 2, "Groningen"], ["Groningen", 3, 4, "provincie"], ["Nes", 5, 6, "Friesland"],
                  ["Old", 7, 8]];
  const cases = [
    ["valkenburg", [["Valkenburg (Zuid-Holland)", "Valkenburg", 10, 20], ["Valkenburg (Limburg)", "Valkenburg", 30, 40],
                    ["Valkenburgerweg", "Valkenburgerweg", 11, 21]]],
    ["den bosch", [["Den Bosch ('s-Hertogenbosch)", "Den Bosch", 50, 60]]],
    ["den b", [["Den Bosch ('s-Hertogenbosch)", "Den Bosch", 50, 60]]],
    // Held by the name and the other name alike: the name.
    ["bos", [["Bosschenhoofd", "Bosschenhoofd", 51, 61], ["'s-Hertogenbosch", "'s-Hertogenbosch", 50, 60]]],
    ["hertogenbosch", [["'s-Hertogenbosch", "'s-Hertogenbosch", 50, 60]]],
    ["fryslan", [["Fryslân (Friesland)", "Fryslân", 70, 80]]],
    ["friesland", [["Friesland", "Friesland", 70, 80]]],
    ["groningen", [["Groningen (Groningen)", "Groningen", 1, 2], ["Groningen (provincie)", "Groningen", 3, 4]]],
    ["nes", [["Nes", "Nes", 5, 6]]],
    ["old", [["Old", "Old", 7, 8]]],
  ];
  for (const [wanted, hits] of cases) {
    assert.deepEqual(searched(places, wanted).map(hit => [hit.label, hit.name, hit.x, hit.y]), hits, wanted);
  }
});

// The gazetteer as the atlas made it, searched as a teacher would.
const gazetteer = JSON.parse(readFileSync(new URL("../../../data/gazetteer.json", import.meta.url), "utf8"));
const labels = (map, typed) => searched(gazetteer[map], folded(typed)).map(hit => hit.label);

test("the gazetteer: a teacher's searches find other names, equal names told apart, and folded letters", () => {
  const cases = [["1", "Den Bosch", "Den Bosch ('s-Hertogenbosch)"], ["1", "'s-Gravenhage", "'s-Gravenhage (Den Haag)"],
                 ["1", "Fryslân", "Fryslân (Friesland)"], ["1", "Valkenburg", "Valkenburg (Limburg)"],
                 ["1", "Valkenburg", "Valkenburg (Zuid-Holland)"], ["1", "Rijssen", "Rijssen"],
                 ["1", "Heusden", "Heusden (gemeente Asten, Noord-Brabant)"],
                 ["1", "Heusden", "Heusden (gemeente Heusden, Noord-Brabant)"],
                 ["1", "Nes", "Nes (gemeente Ameland, Friesland)"], ["1", "Nes", "Nes (gemeente Heerenveen, Friesland)"],
                 ["1", "Groningen", "Groningen (provincie)"], ["2", "Lodz", "Lódz"], ["2", "Łódź", "Lódz"],
                 ["2", "lódz", "Lódz"], ["2", "Wrocław", "Wroclaw"], ["2", "Białystok", "Bialystok"],
                 ["2", "Tromsø", "Tromso"], ["2", "Köln", "Köln (Keulen)"]];
  for (const [map, typed, label] of cases) assert.ok(labels(map, typed).includes(label), `${typed}: ${labels(map, typed)}`);
});

test("the gazetteer holds the woonplaatsen of 1,000 people or more that a teacher knows, in their provinces", () => {
  // A sample over the twelve provinces, large and small, among them the places an older extract lacked.
  const known = {
    Drenthe: ["Assen", "Emmen", "Coevorden", "Westerbork", "Borger", "Meppel", "Pesse"],
    Flevoland: ["Urk", "Emmeloord", "Dronten", "Zeewolde", "Biddinghuizen", "Marknesse", "Swifterbant", "Lelystad"],
    Friesland: ["Hollum", "Oost-Vlieland", "West-Terschelling", "Schiermonnikoog", "Dokkum", "Sneek", "Joure", "Makkum"],
    Gelderland: ["Harderwijk", "Winterswijk", "Zaltbommel", "Elburg", "Groenlo", "Didam", "Huissen", "'t Harde"],
    Groningen: ["Zoutkamp", "Delfzijl", "Winschoten", "Appingedam", "Uithuizen", "Musselkanaal", "Ter Apel"],
    Limburg: ["Venlo", "Roermond", "Weert", "Vaals", "Valkenburg", "Echt", "Thorn", "Mook", "Horst"],
    "Noord-Brabant": ["Oss", "Oosterhout", "Drunen", "Valkenswaard", "Uden", "Veghel", "Oudenbosch", "Son en Breugel"],
    "Noord-Holland": ["Nieuw-Vennep", "Volendam", "Edam", "Enkhuizen", "Den Helder", "Marken", "Krommenie", "Den Burg",
                      "Julianadorp", "Badhoevedorp", "Bergen"],
    Overijssel: ["Rijssen", "Nijverdal", "Dedemsvaart", "Giethoorn", "Ootmarsum", "Genemuiden", "Denekamp"],
    Utrecht: ["Veenendaal", "Amersfoort", "Zeist", "Houten", "Bilthoven", "Soesterberg"],
    Zeeland: ["Vlissingen", "Goes", "Zierikzee", "Hulst", "Terneuzen", "Domburg", "Yerseke", "Sluis"],
    "Zuid-Holland": ["Gouda", "Brielle", "Gorinchem", "Middelharnis", "Nootdorp", "'s-Gravendeel", "Katwijk aan Zee"],
  };
  for (const [province, names] of Object.entries(known)) {
    for (const name of names) {
      const found = gazetteer["1"].filter(([n, , , where]) => n === name && (where === province ||
                                                                              where.endsWith(", " + province)));
      assert.equal(found.length, 1, `${name} in ${province}`);
    }
  }
  // The provinces themselves, once each.
  assert.deepEqual(gazetteer["1"].filter(entry => entry[3] === "provincie").map(([name]) => name).sort(),
                   Object.keys(known).sort());
});

test("a click names the gazetteer's nearest place within four pixels", () => {
  const places = [["Nes", 500, 40], ["Hollum", 490, 38], ["Buren", 520, 36]];
  assert.equal(nearestName(places, 501, 41), "Nes");
  assert.equal(nearestName(places, 493, 39), "Hollum");
  assert.equal(nearestName(places, 504, 40), "Nes");
  assert.equal(nearestName(places, 510, 40), "");
});
