"""The list editor's gazetteer (gazetteer.json): the places a teacher finds by name, for each map.

Made by make_atlas.py from the same sources as the maps; `tool` is that module, whose map frames,
place lists and code page 437 names the gazetteer shares.
"""
import gzip
import json
import math

# The gazetteer: every place of the map of the Netherlands of this many people or more, and the
# cities of the other maps of this many or more; at most GAZETTEER_BUDGET bytes gzipped in all.
GAZETTEER_MIN_PEOPLE = {"1": 1000}
GAZETTEER_MIN_CITY = 50000
GAZETTEER_BUDGET = 300 * 1024


def gazetteer_places(region, frame, all_cities, dutch_names, own, tool):
    """[name, x, y] of every place of the map's countries with enough people, x and y the place's own
    pixel; the larger first. Names are the lists' Dutch ones where they have the place."""
    countries = set(region["city_countries"])
    limits = region.get("city_longitudes", {})
    minimum = GAZETTEER_MIN_PEOPLE.get(region["key"], GAZETTEER_MIN_CITY)
    places = []
    for c in sorted(all_cities, key=lambda c: (-c["population"], c["cityId"])):
        if c["country"] not in countries or c["population"] < minimum or c["featureCode"] == "PPLX":
            continue
        lon_, lat_ = c["loc"]["coordinates"]
        west, east = limits.get(c["country"], (-180.0, 180.0))
        if not west <= lon_ < east and c["cityId"] not in own:
            continue
        px, py = frame.to_pixels(lon_, lat_)
        x, y = int(math.floor(float(px))), int(math.floor(float(py)))
        name = tool.cp437_name(dutch_names.get(c["cityId"], c["name"]))
        if name and tool.MAP_LEFT <= x < tool.MAP_LEFT + tool.MAP_W and tool.MAP_TOP <= y < tool.MAP_TOP + tool.MAP_H:
            places.append([name, x, y])
    return places


def gazetteer_bytes(regions, all_cities, tool):
    by_id = {c["cityId"]: c for c in all_cities}
    by_name = {}
    for c in sorted(all_cities, key=lambda c: (-c["population"], c["cityId"])):
        by_name.setdefault((c["name"], c["country"]), c)
    dutch_names, own = {}, {}
    for region in regions:
        own[region["key"]] = set()
        for row in tool.read_place_list(region["place_list"]):
            c = tool.find_city(row, by_name, by_id)
            dutch_names[c["cityId"]] = row["name"]
            own[region["key"]].add(c["cityId"])
    gazetteer = {r["key"]: gazetteer_places(r, tool.MapFrame(r), all_cities, dutch_names, own[r["key"]], tool)
                 for r in regions}
    text = json.dumps(gazetteer, ensure_ascii=False, separators=(",", ":"), sort_keys=True) + "\n"
    data = text.encode("utf-8")
    size = len(gzip.compress(data, 9, mtime=0))
    if size > GAZETTEER_BUDGET:
        raise SystemExit("the gazetteer is %d bytes gzipped, over its budget of %d" % (size, GAZETTEER_BUDGET))
    return data
