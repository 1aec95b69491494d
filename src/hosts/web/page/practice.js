// Oefen je fouten: after a quiz with places answered wrong, a list of just
// those places on the same map, with the same question and mode, played as
// a list of one's own is played (links.js). Its quiz offers the same again,
// until none is wrong.
import { regions } from "./facts.js";

// The practice list of a quiz as the stored quiz has it: { text, wrong,
// added, pointing }, or null where nothing is to practise. A quiz shows
// three names at every question, so where fewer than three places were
// wrong, places answered right make up the three.
export function practiceList(quiz) {
  const key = regions.findIndex(region => region.label === quiz.region) + 1;
  const usable = row => Number.isInteger(row.x) && Number.isInteger(row.y) && !row.place.includes("\"");
  if (key < 1) return null;
  const names = new Set();
  const places = [];
  const take = row => {
    if (usable(row) && !names.has(row.place)) {
      names.add(row.place);
      places.push(row);
    }
  };
  quiz.rows.filter(row => !row.right).forEach(take);
  const wrong = places.length;
  if (wrong === 0) return null;
  for (const row of quiz.rows) if (names.size < 3) take(row);
  if (names.size < 3) return null;
  const text = `"${quiz.question}",${key}\r\n${places.length}\r\n` +
    places.map(row => `"${row.place}",${row.x},${row.y}\r\n`).join("");
  return { text, wrong, added: places.length - wrong, pointing: quiz.pointing === true,
           name: `fouten-${quiz.region.toLowerCase()}.txt` };
}

// What the offer says to the pupil.
export function offerText(list) {
  const said = list.wrong === 1 ? "Je had 1 fout." : `Je had ${list.wrong} fouten.`;
  if (list.added === 0) return `${said} Oefen ze nog een keer.`;
  return `${said} Oefen ${list.wrong === 1 ? "die" : "ze"} nog een keer, samen met ${list.added === 1 ? "1 plaats" :
    `${list.added} plaatsen`} die je goed had: de quiz laat altijd drie namen zien.`;
}

// `play(bytes, name, mode)` plays a list.
export function startPractice(document, play) {
  const offer = document.getElementById("practice");
  let list = null;
  document.getElementById("practice-play").addEventListener("click", () => {
    if (list) play(new TextEncoder().encode(list.text), list.name, list.pointing ? "aanwijzen" : "kiezen");
  });
  return {
    // A quiz has ended (its stored form), or another has started (null).
    offerFor(quiz) {
      list = quiz ? practiceList(quiz) : null;
      offer.hidden = !list;
      if (list) document.getElementById("practice-text").textContent = offerText(list);
    },
  };
}
