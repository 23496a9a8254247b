"""The colours of the classic look and PNG files of 8-bit RGBA pixels, for the tools
that draw our pictures."""
import struct
import zlib

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
PANEL = (216, 216, 216, 255)
SHADOW = (152, 152, 152, 255)
DARK = (96, 96, 96, 255)
BLUE = (51, 102, 204, 255)
YELLOW = (255, 203, 0, 255)


def rgba_png(pixels):
    """The PNG stream of pixels: rows of (red, green, blue, alpha) tuples, top first."""
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
