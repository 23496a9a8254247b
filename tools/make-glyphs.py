#!/usr/bin/env python3
"""Draws the palette glyphs of the default component catalogue (22 x 22 RGBA PNGs).

The pictures are ours; run this after changing one:
    tools/make-glyphs.py components
"""
import math
import sys

from picture import BLACK, BLUE, DARK, PANEL, SHADOW, WHITE, YELLOW, rgba_png

SIZE = 22

GREEN = (80, 160, 70, 255)
SKY = (150, 200, 240, 255)


class Glyph:
    def __init__(self):
        self.pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def put(self, x, y, color):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = color

    def fill(self, left, top, right, bottom, color):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.put(x, y, color)

    def frame(self, left, top, right, bottom, color):
        self.line(left, top, right, top, color)
        self.line(left, bottom, right, bottom, color)
        self.line(left, top, left, bottom, color)
        self.line(right, top, right, bottom, color)

    def bevel(self, left, top, right, bottom, light, dark):
        self.line(left, top, right, top, light)
        self.line(left, top, left, bottom, light)
        self.line(left, bottom, right, bottom, dark)
        self.line(right, top, right, bottom, dark)

    def line(self, x0, y0, x1, y1, color):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), color)

    def disc(self, cx, cy, radius, color):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.put(x, y, color)

    def ring(self, cx, cy, radius, color):
        for y in range(SIZE):
            for x in range(SIZE):
                if abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius) < 0.6:
                    self.put(x, y, color)

    def png(self):
        return rgba_png(self.pixels)


def button():
    g = Glyph()
    g.fill(2, 6, 19, 15, PANEL)
    g.frame(1, 5, 20, 16, BLACK)
    g.bevel(2, 6, 19, 15, WHITE, SHADOW)
    g.line(6, 10, 15, 10, DARK)
    g.line(6, 11, 15, 11, DARK)
    return g


def check_box():
    g = Glyph()
    g.fill(4, 4, 17, 17, WHITE)
    g.frame(3, 3, 18, 18, DARK)
    g.bevel(4, 4, 17, 17, SHADOW, PANEL)
    for offset in range(2):
        g.line(6, 11 + offset, 9, 14 + offset, BLUE)
        g.line(9, 14 + offset, 15, 7 + offset, BLUE)
    return g


def radio_button():
    g = Glyph()
    g.disc(10.5, 10.5, 8, WHITE)
    g.ring(11, 11, 8, DARK)
    g.disc(10.5, 10.5, 3.2, BLUE)
    return g


def text_control():
    g = Glyph()
    g.line(1, 11, 5, 11, DARK)
    g.fill(8, 6, 20, 15, WHITE)
    g.frame(7, 5, 21, 16, DARK)
    g.line(10, 8, 10, 13, BLACK)
    return g


def slider():
    g = Glyph()
    g.fill(1, 9, 20, 12, SHADOW)
    g.line(1, 9, 20, 9, DARK)
    g.fill(1, 10, 8, 11, BLUE)
    g.fill(8, 5, 13, 16, PANEL)
    g.frame(8, 5, 13, 16, BLACK)
    g.bevel(9, 6, 12, 15, WHITE, SHADOW)
    for x in range(2, 21, 6):
        g.line(x, 18, x, 20, DARK)
    return g


def color_control():
    g = Glyph()
    colors = [(220, 40, 40, 255), (240, 160, 30, 255), (240, 230, 40, 255), (60, 180, 70, 255),
              (40, 120, 220, 255), (140, 60, 200, 255)]
    for i, color in enumerate(colors):
        g.fill(1 + i * 3 + (1 if i > 2 else 0), 3, 3 + i * 3 + (1 if i > 2 else 0), 12, color)
    for x in range(1, 21):
        shade = 255 - x * 12
        g.line(x, 14, x, 18, (shade, shade, shade, 255))
    g.frame(0, 2, 21, 19, DARK)
    return g


def string_view():
    g = Glyph()
    # A capital A and a small a, as text on the panel.
    g.line(2, 17, 6, 4, BLACK)
    g.line(7, 4, 11, 17, BLACK)
    g.line(4, 12, 9, 12, BLACK)
    g.ring(16, 14.5, 3, BLACK)
    g.line(19, 11, 19, 17, BLACK)
    return g


def box():
    g = Glyph()
    g.frame(1, 5, 20, 20, SHADOW)
    g.frame(2, 6, 21, 21, WHITE)
    g.fill(4, 3, 12, 7, (0, 0, 0, 0))
    g.line(5, 5, 11, 5, BLACK)
    return g


def text_view():
    g = Glyph()
    g.fill(3, 1, 18, 20, WHITE)
    g.frame(2, 0, 19, 21, DARK)
    for y in range(4, 19, 3):
        g.line(5, y, 16 if y % 2 else 13, y, SHADOW)
    return g


def list_view():
    g = Glyph()
    g.fill(2, 1, 19, 20, WHITE)
    g.frame(1, 0, 20, 21, DARK)
    g.fill(2, 7, 19, 11, BLUE)
    for y in (4, 9, 14, 18):
        g.line(4, y, 15, y, WHITE if y == 9 else SHADOW)
    return g


def picture_pane():
    g = Glyph()
    g.fill(2, 3, 19, 18, SKY)
    g.disc(14.5, 7.5, 2.5, YELLOW)
    for x in range(2, 20):
        top = 18 - max(0, 8 - abs(x - 8))
        g.line(x, max(top, 10), x, 18, GREEN)
    g.frame(1, 2, 20, 19, DARK)
    return g


def arrow():
    g = Glyph()
    outline = [(5, 2), (5, 17), (9, 13), (12, 19), (14, 18), (11, 12), (16, 12)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside(outline, x + 0.5, y + 0.5):
                g.put(x, y, WHITE)
    for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
        g.line(x0, y0, x1, y1, BLACK)
    return g


def inside(polygon, x, y):
    result = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


GLYPHS = {
    "images/button.png": button,
    "images/checkbox.png": check_box,
    "images/radiobutton.png": radio_button,
    "images/textcontrol.png": text_control,
    "images/slider.png": slider,
    "images/colorcontrol.png": color_control,
    "images/stringview.png": string_view,
    "images/box.png": box,
    "images/textview.png": text_view,
    "images/listview.png": list_view,
    "images/picturepane.png": picture_pane,
    "arrow.png": arrow,
}


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "components"
    for name, draw in GLYPHS.items():
        with open(f"{directory}/{name}", "wb") as out:
            out.write(draw().png())


if __name__ == "__main__":
    main()
