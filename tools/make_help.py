#!/usr/bin/env python3
"""Writes data/zarv1dat.hlp, the help text: two pages of 27 lines, code page
437, CR LF line ends, no comma outside double quotes, at most 80 characters a
line. Run from the repository root: python3 tools/make_help.py"""

PAGE_1 = """\
ZARV QUIZ - HULP                                               bladzijde 1 van 2

Met deze quiz leer je de landen en steden van de wereld kennen. Op de kaart
staat steeds één plaats gemarkeerd met een klein rondje. Jij zegt welk land
of welke stad het is: je kiest uit drie namen.

HET HOOFDMENU
1   Nederland (alleen steden)
2   Europa
3   Afrika
4   Azië
5   Noord-Amerika
6   Zuid-Amerika
I   informatie over de quiz
H   deze hulp
E   einde (ook met Esc)

DE KAART
Na de keuze van een werelddeel verschijnt de kaart. Druk op 1 voor de landen
of op 2 voor de steden. Met Esc ga je terug naar het hoofdmenu. Bij Nederland
begint de stedenquiz meteen.



Pijl naar rechts: bladzijde 2.
Esc: terug naar het hoofdmenu.

"""

PAGE_2 = """\
ZARV QUIZ - HULP                                               bladzijde 2 van 2

DE VRAGEN
Links boven staat hoeveel vragen er zijn en wat er gevraagd wordt. Daaronder
staan drie namen: A B en C. Druk op a of b of c (kleine letters) om te
antwoorden. Bij een goed antwoord verschijnt !!! GOED !!! en anders zie je de
juiste naam. Druk daarna op een toets voor de volgende vraag. Met Esc stop je
de quiz tijdens een vraag en ga je terug naar het hoofdmenu.

DE UITSLAG
Als alle plaatsen gevraagd zijn zie je hoeveel antwoorden goed en hoeveel fout
waren. Elke plaats komt één keer aan de beurt in willekeurige volgorde. Druk op
een toets om terug te gaan naar het hoofdmenu.

Alt+Enter wisselt tussen venster en volledig scherm. F12 bewaart een
schermafdruk als PNG-bestand in de huidige map.

DE KAARTEN EN PLAATSEN
De kaarten zijn gemaakt uit open geodata: de landsgrenzen uit de Digital Chart
of the World en de kusten en meren uit GSHHG (beide LGPL-3.0). De steden en hun
ligging komen uit GeoNames (CC-BY 4.0). De Nederlandse landnamen zijn deels
ontleend aan het pakket i18n-iso-countries (MIT).


Pijl naar links: bladzijde 1.
Esc: terug naar het hoofdmenu.

"""


def lines_of(page):
    lines = page.split("\n")[:-1]
    assert len(lines) == 27, len(lines)
    return lines


def main():
    lines = lines_of(PAGE_1) + lines_of(PAGE_2)
    for line in lines:
        assert len(line) <= 80, line
        assert "," not in line, line  # a comma outside quotes would split the line
        assert line == line.strip(), line  # blanks at either end are not shown
    data = "".join(line + "\r\n" for line in lines).encode("cp437")
    assert b"\x1a" not in data
    with open("data/zarv1dat.hlp", "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
