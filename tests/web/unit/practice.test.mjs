import assert from "node:assert/strict";
import { test } from "node:test";
import { offerText, practiceList } from "../../../src/hosts/web/page/practice.js";

const row = (place, right, x, y) => ({ place, right, x, y, answer: "" });
const quiz = rows => ({ region: "NEDERLAND", question: "Welke stad is dit ?", pointing: true, rows });

test("a quiz with three wrong gives a list of just those three, on its map, with its question and mode", () => {
  const list = practiceList(quiz([row("Gouda", false, 430, 215), row("Zwolle", true, 520, 140),
                                  row("Assen", false, 560, 90), row("Breda", false, 420, 270)]));
  assert.equal(list.text, "\"Welke stad is dit ?\",1\r\n3\r\n\"Gouda\",430,215\r\n\"Assen\",560,90\r\n" +
                          "\"Breda\",420,270\r\n");
  assert.deepEqual([list.wrong, list.added, list.pointing, list.name], [3, 0, true, "fouten-nederland.txt"]);
  assert.equal(offerText(list), "Je had 3 fouten. Oefen ze nog een keer.");
});

test("fewer than three wrong are made up to three names with places answered right; none wrong, no list", () => {
  const europe = rows => ({ ...quiz(rows), region: "AZIë", pointing: false, question: "Welk land is dit ?" });
  const list = practiceList(europe([row("Iran", true, 400, 200), row("Irak", false, 390, 190),
                                    row("Irak", false, 390, 190), row("Oman", true, 420, 260),
                                    row("Jemen", true, 410, 280)]));
  assert.equal(list.text, "\"Welk land is dit ?\",4\r\n3\r\n\"Irak\",390,190\r\n\"Iran\",400,200\r\n" +
                          "\"Oman\",420,260\r\n");
  assert.deepEqual([list.wrong, list.added, list.pointing], [1, 2, false]);
  assert.match(offerText(list), /^Je had 1 fout\. Oefen die nog een keer, samen met 2 plaatsen die je goed had/);
  assert.equal(practiceList(europe([row("Iran", true, 400, 200), row("Oman", true, 420, 260)])), null);
  // A quiz too small for three names, or stored before the page kept the places, has nothing to offer.
  assert.equal(practiceList(europe([row("Iran", false, 400, 200), row("Oman", true, 420, 260)])), null);
  assert.equal(practiceList(europe([{ place: "Iran", right: false }, row("Oman", true, 420, 260),
                                    row("Jemen", true, 410, 280)])), null);
});
