import assert from "node:assert/strict";
import { test } from "node:test";
import { pictureName, regionName, rowsToRead, waitsForAnyKey } from "../../../src/hosts/web/page/reader.js";

const pad = (text, at) => " ".repeat(at) + text;

test("the rows read out are the screen's rows, trimmed, without the empty ones", () => {
  assert.deepEqual(rowsToRead(["   ZOQ-SOFTWARE's ZARV Quiz ver.1.0", "", "A - Peru   ", "   "]),
                   ["ZOQ-SOFTWARE's ZARV Quiz ver.1.0", "A - Peru"]);
});

test("a map's label as a name", () => {
  for (const [label, name] of [["EUROPA", "Europa"], ["NOORD-AMERIKA", "Noord-Amerika"], ["AZIë", "Azië"],
                               ["NEDERLAND", "Nederland"]]) {
    assert.equal(regionName(label), name);
  }
});

test("the picture is named after what it shows", () => {
  const map = [pad("ZOQ-SOFTWARE's ZARV Quiz ver.1.0", 3), "1 - Landen", "2 - Steden", pad("AZIë", 57)];
  const question = [pad("ZOQ-SOFTWARE's ZARV Quiz ver.1.0", 3), "Welk land is dit ?", "A - Laos", "B - Iran",
                    "C - Oman", pad("AZIë", 57)];
  const cases = [
    [map, "Kaart van Azië"],
    [question, "Kaart van Azië met een rondje"],
    [[pad("ZOQ-SOFTWARE's ZARV Quiz ver.1.0", 23), pad("1 - ZARV NEDERLAND", 4)], "Het hoofdmenu van ZARV Quiz"],
    [[pad("ZOQ-SOFTWARE", 35), pad("ZARV  QUIZ", 36)], "Het titelscherm van ZARV Quiz"],
    [["TOT ZIENS"], "Het scherm van de quiz"],
  ];
  for (const [rows, name] of cases) assert.equal(pictureName(rows), name);
});

test("the screens that wait for any key: the title, a verdict, the tally", () => {
  const cases = [
    [[pad("ZOQ-SOFTWARE", 35), pad("ZARV  QUIZ", 36)], true],
    [["Welk land is dit ?", "A - Laos", "!!! GOED !!!"], true],
    [["Welk land is dit ?", "A - Laos", "Fout, het was Iran"], true],
    [["U had er 3 goed", "en had er 10 fout"], true],
    [["Welk land is dit ?", "A - Laos"], false],
    [[pad("ZOQ-SOFTWARE's ZARV Quiz ver.1.0", 23), pad("1 - ZARV NEDERLAND", 4)], false],
  ];
  for (const [rows, waits] of cases) assert.equal(waitsForAnyKey(rows), waits, rows.join(" / "));
});
