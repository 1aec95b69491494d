// What a screen reader learns of the game: the rows of the PC's own text
// screen as text in a live region beside the picture (the question, its
// three answers, the verdict, the tally, the menu), and the picture's name
// after what it shows.

// The rows worth reading: the screen's rows without the blanks around
// them, the empty ones left out.
export function rowsToRead(rows) {
  return rows.map(row => row.trim()).filter(row => row !== "");
}

// A map screen's label ("NOORD-AMERIKA", "AZIë") as a name ("Noord-Amerika").
export function regionName(label) {
  return label.toLowerCase().replace(/(^|-)(\p{L})/gu, (all, dash, letter) => dash + letter.toUpperCase());
}

// The picture's accessible name, from the screen's rows as they stand (not
// trimmed): the map screens' label stands alone far to the right.
export function pictureName(rows) {
  const texts = rows.map(row => row.trim());
  if (texts.some(text => text.startsWith("1 - ZARV "))) return "Het hoofdmenu van ZARV Quiz";
  const label = rows.find(row => /^ {40,}\S+$/.test(row));
  if (label) {
    const map = "Kaart van " + regionName(label.trim());
    return texts.some(text => text.startsWith("A - ")) ? map + " met een rondje" : map;
  }
  if (texts.includes("ZARV  QUIZ")) return "Het titelscherm van ZARV Quiz";
  return "Het scherm van de quiz";
}

// Whether the screen waits for any key: the title, a verdict, the tally.
export function waitsForAnyKey(rows) {
  const texts = rows.map(row => row.trim());
  if (texts.some(text => text === "!!! GOED !!!" || text.startsWith("Fout, het was ") || text.startsWith("U had er"))) {
    return true;
  }
  return texts.includes("ZARV  QUIZ") && !texts.some(text => text.startsWith("1 - ZARV "));
}

// `region` holds a paragraph a row; a row that stays keeps its paragraph,
// so that the screen reader reads out only what is new.
export function startReader(document) {
  const region = document.getElementById("screen-text");
  const picture = document.getElementById("picture");
  const anyKey = document.getElementById("any-key");
  const pad = document.getElementById("pad");
  return {
    screenText(message) {
      const wanted = rowsToRead(message.rows);
      const kept = [...region.children];
      for (let i = 0; i < wanted.length; ++i) {
        if (kept[i] && kept[i].textContent === wanted[i]) continue;
        const paragraph = document.createElement("p");
        paragraph.textContent = wanted[i];
        if (kept[i]) kept[i].replaceWith(paragraph);
        else region.append(paragraph);
        kept[i] = paragraph;
      }
      for (const extra of kept.slice(wanted.length)) extra.remove();
      picture.setAttribute("aria-label", pictureName(message.rows));
      const waits = waitsForAnyKey(message.rows);
      anyKey.classList.toggle("idle", !waits);
      pad.classList.toggle("any-key", waits);
    },
  };
}
