#!/usr/bin/env python3
"""Writes the help texts: data/zarv1dat.hlp for the window and
data/page-zarv1dat.hlp, which the browser build carries as zarv1dat.hlp in its
place, each telling the keys of the host it is shown in.

A help file is two pages of 27 lines in code page 437 with CR LF line ends.
Every line with text is written between double quotes, so that it may hold
commas (a comma outside quotes would end the item and shift the pages); a
line is shown as one screen row of at most 80 characters.
Run from the repository root: python3 tools/make_help.py [FOLDER]
(FOLDER, data/ by default, is where the two files go.)"""

import os
import sys

ROWS = 27
COLUMNS = 80


def header(page):
    left, right = "ZARV QUIZ - HULP", "bladzijde %d van 2" % page
    return left + " " * (COLUMNS - len(left) - len(right)) + right


INTRO = """\
Met deze quiz leer je de landen en steden van de wereld kennen. Op de kaart
wijst een klein rondje steeds één plaats aan. Welk land of welke stad is het?
Je kiest uit drie namen."""

MENU = """\
HET HOOFDMENU
1   Nederland (alleen steden)
2   Europa
3   Afrika
4   Azië
5   Noord-Amerika
6   Zuid-Amerika
I   info: wie de quiz gemaakt heeft
H   deze hulp
E   einde (ook met Esc)"""

MAP = """\
DE KAART
Kies je een werelddeel, dan zie je eerst de kaart. Druk op 1 voor de landen of
op 2 voor de steden. Met Esc ga je terug naar het hoofdmenu. Bij Nederland
begint de stedenquiz meteen."""

QUESTIONS = """\
DE VRAGEN
Linksboven staat hoeveel vragen er zijn en wat er gevraagd wordt. Daaronder
staan drie namen: A, B en C. Druk op a, b of c (kleine letters) om te
antwoorden. Bij een goed antwoord zie je !!! GOED !!!, anders zie je de juiste
naam. Druk daarna op een toets voor de volgende vraag. Met Esc stop je de quiz
tijdens een vraag en ga je terug naar het hoofdmenu."""

RESULT = """\
DE UITSLAG
Elke plaats komt één keer aan de beurt, in een willekeurige volgorde. Als alle
plaatsen gevraagd zijn, zie je hoeveel antwoorden goed en hoeveel fout waren.
Druk op een toets om terug te gaan naar het hoofdmenu."""

# The window: its own keys, and where F12 puts a screenshot (the desktop's
# pictures folder, which is "Afbeeldingen" on a Dutch desktop; the title bar
# names the folder when it is another).
WINDOW = """\
HET VENSTER
Alt+Enter wisselt tussen een venster en het hele scherm. F12 bewaart een
schermafdruk als PNG-bestand in je map Afbeeldingen. In de titelbalk van het
venster zie je dan even waar het bestand staat."""

# The page: the browser keeps F12 and Alt+Enter; the page has its key pad
# beside or below the picture, the button that shows or hides it, and the
# contrast switch.
PAGE = """\
OP DEZE PAGINA
Speel met het toetsenbord of met de knoppen naast of onder het beeld. Elke
knop doet hetzelfde als zijn toets. Moet je op een toets drukken, dan kun je
ook op Verder of op het beeld tikken. De knop Toetsen laat de knoppen zien of
verbergt ze. Met Contrast wordt de donkerblauwe tekst lichter."""

CREDITS = """\
DE KAARTEN EN PLAATSEN
De kaarten en plaatsen zijn gemaakt met open gegevens van de Digital Chart of
the World, GSHHG, GeoNames en de bijdragers aan OpenStreetMap."""

NEXT_PAGE = ["Pijl naar rechts: bladzijde 2.", "Esc: terug naar het hoofdmenu."]
PREVIOUS_PAGE = ["Pijl naar links: bladzijde 1.", "Esc: terug naar het hoofdmenu."]


def page(number, sections, footer):
    """A page: the header, the sections with an empty row between them, and
    the footer on rows 25 and 26."""
    body = []
    for section in sections:
        body += ([""] if body else []) + section.split("\n")
    room = ROWS - 2 - 1 - len(footer)  # header and its empty row; the last row stays empty
    assert len(body) < room, "page %d: %d rows of text, room for %d" % (number, len(body), room - 1)
    lines = [header(number), ""] + body + [""] * (room - len(body)) + footer + [""]
    assert len(lines) == ROWS
    return lines


def help_file(host_section):
    return page(1, [INTRO, MENU, MAP], NEXT_PAGE) + page(2, [QUESTIONS, RESULT, host_section, CREDITS], PREVIOUS_PAGE)


def encode(lines):
    out = b""
    for line in lines:
        assert len(line) <= COLUMNS, line
        assert '"' not in line, line  # a quote would end the quoted item
        assert line == line.strip(), line  # nothing invisible at either end
        data = line.encode("cp437")
        assert all(byte >= 0x20 for byte in data), line  # no control bytes, no 1Ah end of file
        out += (b'"' + data + b'"' if data else b"") + b"\r\n"
    return out


def main():
    # The browser keeps F12 and Alt+Enter for itself.
    assert "F12" not in PAGE and "Alt+Enter" not in PAGE
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    for name, section in (("zarv1dat.hlp", WINDOW), ("page-zarv1dat.hlp", PAGE)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(encode(help_file(section)))


if __name__ == "__main__":
    main()
