"""Reading the indexed PNGs that the program writes: palette indices, row
after row, with nothing but the standard library."""
import struct
import zlib


def png_size(path):
    data = open(path, "rb").read(24)
    return struct.unpack(">II", data[16:24])


def read_indexed_png(path):
    """The palette indices of an 8-bit indexed PNG, row after row."""
    data = open(path, "rb").read()
    pos, width, idat = 8, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width = struct.unpack(">I", body[:4])[0]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    pixels, previous = [], [0] * width
    for row in range(len(raw) // (width + 1)):
        kind, line = raw[row * (width + 1)], list(raw[row * (width + 1) + 1:(row + 1) * (width + 1)])
        for i in range(width if kind else 0):  # a row without a filter is as it stands
            left = line[i - 1] if i else 0
            up, corner = previous[i], previous[i - 1] if i else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        pixels += line
        previous = line
    return pixels
