"""What each map shows: projection, the points its extent must hold, its
countries and its cities, and the Dutch names that differ from the sources'."""

# ISO 3166 codes of the countries asked on each continent's country file.
# Besides the sovereign states, the areas that a Dutch school atlas names on
# these maps: Groenland and Frans-Guyana (overseas), Westelijke Sahara,
# Palestina, Taiwan and Kosovo (disputed). Rusland and Turkije stand in both
# the European and the Asian file.
EUROPE = ("AL AD AT BY BE BA BG HR CY CZ DK EE FI FR DE GR HU IS IE IT XK LV LI LT LU MT MD MC ME NL MK NO PL "
          "PT RO RU SM RS SK SI ES SE CH TR UA GB VA").split()
AFRICA = ("DZ AO BJ BW BF BI CV CM CF TD KM CG CD CI DJ EG GQ ER SZ ET GA GM GH GN GW KE LS LR LY MG MW ML MR "
          "MU MA MZ NA NE NG RW ST SN SC SL SO ZA SS SD TZ TG TN UG ZM ZW EH").split()
ASIA = ("AF AM AZ BH BD BT BN KH CN GE IN ID IR IQ IL JP JO KZ KW KG LA LB MY MV MN MM NP KP OM PK PS PH QA SA "
        "SG KR LK SY TW TJ TH TL TR TM AE UZ VN YE RU").split()
NORTH_AMERICA = "CA US MX GT BZ SV HN NI CR PA CU JM HT DO BS BB TT AG DM GD KN LC VC GL".split()
SOUTH_AMERICA = "AR BO BR CL CO EC GY PY PE SR UY VE GF".split()

# The areas above that are not sovereign states: their capitals are welcome
# but not required.
AREAS = {"GL", "GF", "EH", "PS", "TW", "XK"}

# Capitals by GeoNames name where GeoNames's own (PPLC) is not the one the
# school atlas names, and after it the seats of government that it names
# beside the capital. Every other state's capital is its PPLC.
CAPITALS = {
    "NL": ["Amsterdam", "The Hague"],
    "IL": ["Jerusalem"],
    "BO": ["Sucre", "La Paz"],
    "CI": ["Yamoussoukro", "Abidjan"],
    "BJ": ["Porto-Novo", "Cotonou"],
    "TZ": ["Dodoma", "Dar es Salaam"],
    "ZA": ["Pretoria", "Cape Town"],
    "EH": ["Laayoune"],
    "PS": ["Ramallah"],
}

# GeoNames places that a school atlas does not show as cities: districts
# counted as one city, quarters of a capital.
NOT_CITIES = {
    ("Budta", "PH"),
    ("Camayenne", "GN"),
    ("Okanagan", "CA"),
}

# GeoNames gives the town alone for these; a Dutch city file ranks
# municipalities, so they count with their municipality (CBS, 2023, rounded).
CITY_POPULATION = {
    ("Emmen", "NL"): 108000,
    ("Ede", "NL"): 119000,
}

# Short Dutch names where the package's short form is too long (at most 22
# characters) or not the current one.
COUNTRY_NAMES = {
    "CF": "Centr.-Afrikaanse Rep.",
    "AE": "Ver. Arab. Emiraten",
    "VC": "Saint Vincent",
    "BY": "Belarus",
    "ST": "Sao Tomé en Principe",
    "TL": "Oost-Timor",
    "BA": "Bosnië en Herzegovina",
    "US": "Verenigde Staten",
    "GB": "Verenigd Koninkrijk",
    "KN": "Saint Kitts en Nevis",
    "GN": "Guinee",
    "BO": "Bolivia",
}

# Dutch names of cities, by GeoNames name and country, where they differ.
CITY_NAMES = {
    ("The Hague", "NL"): "Den Haag",
    ("Almere Stad", "NL"): "Almere",
    ("Brussels", "BE"): "Brussel",
    ("Antwerpen", "BE"): "Antwerpen",
    ("Liège", "BE"): "Luik",
    ("Cologne", "DE"): "Keulen",
    ("Munich", "DE"): "München",
    ("Berlin", "DE"): "Berlijn",
    ("Aachen", "DE"): "Aken",
    ("Paris", "FR"): "Parijs",
    ("Lille", "FR"): "Rijsel",
    ("Strasbourg", "FR"): "Straatsburg",
    ("London", "GB"): "Londen",
    ("Lisbon", "PT"): "Lissabon",
    ("Rome", "IT"): "Rome",
    ("Naples", "IT"): "Napels",
    ("Milan", "IT"): "Milaan",
    ("Turin", "IT"): "Turijn",
    ("Genoa", "IT"): "Genua",
    ("Venice", "IT"): "Venetië",
    ("Athens", "GR"): "Athene",
    ("Vienna", "AT"): "Wenen",
    ("Prague", "CZ"): "Praag",
    ("Warsaw", "PL"): "Warschau",
    ("Kraków", "PL"): "Krakau",
    ("Moscow", "RU"): "Moskou",
    ("Saint Petersburg", "RU"): "Sint-Petersburg",
    ("Kyiv", "UA"): "Kiev",
    ("Kiev", "UA"): "Kiev",
    ("Bucharest", "RO"): "Boekarest",
    ("Belgrade", "RS"): "Belgrado",
    ("Budapest", "HU"): "Boedapest",
    ("Copenhagen", "DK"): "Kopenhagen",
    ("Reykjavík", "IS"): "Reykjavik",
    ("Geneva", "CH"): "Genève",
    ("Zürich", "CH"): "Zürich",
    ("Luxembourg", "LU"): "Luxemburg",
    ("Seville", "ES"): "Sevilla",
    ("Chişinău", "MD"): "Chisinau",
    ("Tirana", "AL"): "Tirana",
    ("Nicosia", "CY"): "Nicosia",
    ("Pristina", "XK"): "Pristina",
    ("Cairo", "EG"): "Caïro",
    ("Alexandria", "EG"): "Alexandrië",
    ("Algiers", "DZ"): "Algiers",
    ("Tripoli", "LY"): "Tripoli",
    ("Khartoum", "SD"): "Khartoem",
    ("Addis Ababa", "ET"): "Addis Abeba",
    ("Mogadishu", "SO"): "Mogadishu",
    ("Cape Town", "ZA"): "Kaapstad",
    ("Yaoundé", "CM"): "Yaoundé",
    ("N'Djamena", "TD"): "N'Djamena",
    ("Lomé", "TG"): "Lomé",
    ("São Tomé", "ST"): "Sao Tomé",
    ("Beijing", "CN"): "Peking",
    ("Hong Kong", "HK"): "Hongkong",
    ("Tokyo", "JP"): "Tokio",
    ("Seoul", "KR"): "Seoel",
    ("Pyongyang", "KP"): "Pyongyang",
    ("Manila", "PH"): "Manilla",
    ("Ho Chi Minh City", "VN"): "Ho Chi Minhstad",
    ("Kabul", "AF"): "Kaboel",
    ("Tehran", "IR"): "Teheran",
    ("Baghdad", "IQ"): "Bagdad",
    ("Beirut", "LB"): "Beiroet",
    ("Jerusalem", "IL"): "Jeruzalem",
    ("Riyadh", "SA"): "Riyad",
    ("Mecca", "SA"): "Mekka",
    ("Sanaa", "YE"): "Sanaa",
    ("Kuwait City", "KW"): "Koeweit",
    ("Tashkent", "UZ"): "Tasjkent",
    ("Bishkek", "KG"): "Bisjkek",
    ("Dushanbe", "TJ"): "Doesjanbe",
    ("Ashgabat", "TM"): "Asjchabad",
    ("Baku", "AZ"): "Bakoe",
    ("Yerevan", "AM"): "Jerevan",
    ("Singapore", "SG"): "Singapore",
    ("Mexico City", "MX"): "Mexico-Stad",
    ("Guatemala City", "GT"): "Guatemala-Stad",
    ("Panamá", "PA"): "Panama-Stad",
    ("Panama City", "PA"): "Panama-Stad",
    ("Havana", "CU"): "Havana",
    ("Washington, D.C.", "US"): "Washington",
    ("New York City", "US"): "New York",
    ("Montréal", "CA"): "Montreal",
    ("Bogotá", "CO"): "Bogota",
    ("Brasília", "BR"): "Brasilia",
    ("São Paulo", "BR"): "Sao Paulo",
    ("Köln", "DE"): "Keulen",
    ("Kharkiv", "UA"): "Charkov",
    ("Ulan Bator", "MN"): "Ulaanbaatar",
    ("Port Elizabeth", "ZA"): "Gqeberha",
    ("Santa Cruz de la Sierra", "BO"): "Santa Cruz",
    ("Giza", "EG"): "Gizeh",
    ("Damascus", "SY"): "Damascus",
    ("Vatican City", "VA"): "Vaticaanstad",
    ("Tbilisi", "GE"): "Tbilisi",
    ("Łódź", "PL"): "Lodz",
    ("Wrocław", "PL"): "Wroclaw",
    ("Thessaloníki", "GR"): "Thessaloniki",
    ("Homyel'", "BY"): "Gomel",
    ("Santiago de los Caballeros", "DO"): "Santiago",
    ("Nizhniy Novgorod", "RU"): "Nizjni Novgorod",
    ("Rostov-na-Donu", "RU"): "Rostov aan de Don",
    ("Nay Pyi Taw", "MM"): "Naypyidaw",
    ("Nur-Sultan", "KZ"): "Astana",
    ("Male", "MV"): "Malé",
    ("Marrakesh", "MA"): "Marrakech",
    ("Acapulco de Juárez", "MX"): "Acapulco",
    ("Juárez", "MX"): "Ciudad Juárez",
}

# The IJssel is a lesser river in GSHHG (level 4): its segments inside this
# box (west, east, south, north) are drawn with the major ones.
IJSSEL = (4, (5.75, 6.25, 51.93, 52.63))

# The randmeren, which GSHHG joins to the land: centre lines (longitude,
# latitude) read off OpenStreetMap's water areas, drawn as water two pixels
# wide so that Flevoland is an island.
RANDMEREN = [
    # Gooimeer, Eemmeer, Nuldernauw, Wolderwijd, Veluwemeer, Drontermeer,
    # Vossemeer, Ketelmeer
    [(5.140, 52.322), (5.200, 52.330), (5.258, 52.332), (5.300, 52.300), (5.335, 52.285), (5.368, 52.262),
     (5.400, 52.248), (5.451, 52.251), (5.489, 52.268), (5.517, 52.292), (5.550, 52.315), (5.566, 52.349),
     (5.605, 52.373), (5.640, 52.388), (5.682, 52.400), (5.753, 52.413), (5.792, 52.425), (5.814, 52.450),
     (5.858, 52.484), (5.880, 52.500), (5.886, 52.531), (5.878, 52.558), (5.858, 52.579), (5.840, 52.590),
     (5.790, 52.600), (5.740, 52.610)],
    # Zwarte Meer
    [(5.870, 52.600), (5.900, 52.625), (5.950, 52.635), (5.990, 52.640)],
]

# Each map: the projection, points (longitude, latitude) its extent must hold,
# and how its cities are chosen. Russia's cities west of the Urals (60° east)
# are European, those east of them Asian.
REGIONS = [
    {
        "key": "1", "name": "Nederland", "picture": "zarvtek1.pcx", "projection": "EPSG:28992",
        "country_file": None, "countries": ["NL"], "city_file": "zarvdat1.dat", "city_countries": ["NL"],
        "extent_points": [(3.36, 51.37), (7.23, 53.56), (5.95, 50.75), (4.70, 53.20)],
        "cities": 50, "rivers": True, "extra_rivers": [IJSSEL], "lakes": RANDMEREN,
    },
    {
        "key": "2", "name": "Europa", "picture": "zarvtek2.pcx", "projection": "EPSG:3035",
        "country_file": "zarvlan5.dat", "countries": EUROPE, "city_file": "zarvdat6.dat",
        "city_countries": EUROPE, "city_longitudes": {"RU": (-180.0, 60.0)},
        "extent_points": [(-24.5, 63.5), (-10.0, 36.0), (34.6, 34.6), (48.0, 58.0), (28.0, 71.2)],
        "cities": 75, "rivers": False,
    },
    {
        "key": "3", "name": "Afrika", "picture": "zarvtek5.pcx",
        "projection": "+proj=laea +lat_0=3 +lon_0=17 +x_0=0 +y_0=0 +ellps=WGS84 +units=m +no_defs",
        "country_file": "zarvlan4.dat", "countries": AFRICA, "city_file": "zarvdat5.dat", "city_countries": AFRICA,
        "extent_points": [(-25.4, 16.8), (10.0, 37.4), (32.5, 31.6), (51.4, 11.8), (57.8, -20.4), (55.6, -4.6),
                          (20.0, -34.9), (-17.6, 14.7)],
        "cities": 75, "rivers": False,
    },
    {
        "key": "4", "name": "Azië", "picture": "zarvtek6.pcx",
        "projection": "+proj=laea +lat_0=40 +lon_0=95 +x_0=0 +y_0=0 +ellps=WGS84 +units=m +no_defs",
        "country_file": "zarvlan3.dat", "countries": ASIA, "city_file": "zarvdat4.dat", "city_countries": ASIA,
        "city_longitudes": {"RU": (60.0, 180.0)},
        "extent_points": [(26.0, 36.0), (26.0, 42.0), (34.2, 29.5), (43.0, 12.5), (60.0, 22.5), (73.4, -0.7),
                          (106.0, -7.0), (125.0, -9.5), (141.0, -9.0), (146.0, 45.0), (180.0, 66.0),
                          (105.0, 77.7)],
        "cities": 80, "rivers": False,
    },
    {
        "key": "5", "name": "Noord-Amerika", "picture": "zarvtek3.pcx",
        "projection": "+proj=laea +lat_0=45 +lon_0=-95 +x_0=0 +y_0=0 +ellps=WGS84 +units=m +no_defs",
        "country_file": "zarvlan1.dat", "countries": NORTH_AMERICA, "city_file": "zarvdat2.dat",
        "city_countries": NORTH_AMERICA,
        "extent_points": [(-168.0, 65.5), (-160.0, 59.0), (-125.0, 48.0), (-81.0, 24.5), (-77.5, 7.2),
                          (-61.0, 10.0), (-59.4, 13.1), (-18.0, 77.0), (-30.0, 83.5), (-90.0, 81.0)],
        "cities": 70, "rivers": False,
    },
    {
        "key": "6", "name": "Zuid-Amerika", "picture": "zarvtek4.pcx",
        "projection": "+proj=laea +lat_0=-20 +lon_0=-60 +x_0=0 +y_0=0 +ellps=WGS84 +units=m +no_defs",
        "country_file": "zarvlan2.dat", "countries": SOUTH_AMERICA, "city_file": "zarvdat3.dat",
        "city_countries": SOUTH_AMERICA,
        "extent_points": [(-81.4, -4.7), (-34.8, -7.2), (-67.5, -55.9), (-71.7, 12.5), (-51.6, 4.3)],
        "cities": 50, "rivers": False,
    },
]
