#!/usr/bin/env python3
"""Draws Vorlane's application icon: a window of the classic look under design, its
button selected with the eight handles. One RGBA PNG per size of the hicolor theme,
named vorlane-<size>.png.

The picture is ours; run this after changing it:
    tools/make-icon.py host/desktop/icons
"""
import sys

from picture import BLACK, BLUE, DARK, PANEL, SHADOW, WHITE, YELLOW, rgba_png

SIZES = (16, 24, 32, 48, 64, 128, 256)
# The drawing's coordinates run from 0 to UNITS across and down, at every size.
UNITS = 256

TAB_SHADE = (184, 138, 0, 255)


class Canvas:
    """Rectangles in drawing units, snapped to whole pixels so that every size is crisp."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def pixel(self, units):
        return round(units * self.size / UNITS)

    def line_width(self, units):
        return max(1, self.pixel(units))

    def fill(self, left, top, right, bottom, color):
        """Fills from left, top up to, not including, right, bottom."""
        x0, y0 = self.pixel(left), self.pixel(top)
        x1, y1 = max(self.pixel(right), x0 + 1), max(self.pixel(bottom), y0 + 1)
        for y in range(max(y0, 0), min(y1, self.size)):
            for x in range(max(x0, 0), min(x1, self.size)):
                self.pixels[y][x] = color

    def edges(self, left, top, right, bottom, width, light, dark):
        """Lines of width units inside the rectangle: light at the top and left, dark
        at the bottom and right."""
        w = self.line_width(width) * UNITS / self.size
        self.fill(left, top, right, top + w, light)
        self.fill(left, top, left + w, bottom, light)
        self.fill(left, bottom - w, right, bottom, dark)
        self.fill(right - w, top, right, bottom, dark)

    def frame(self, left, top, right, bottom, width, color):
        self.edges(left, top, right, bottom, width, color, color)

    def bevelled(self, left, top, right, bottom, fill, frame, light, dark):
        """A panel of fill with a frame, and within it a bevel of light and dark."""
        w = self.line_width(4) * UNITS / self.size
        self.fill(left, top, right, bottom, fill)
        self.frame(left, top, right, bottom, 4, frame)
        self.edges(left + w, top + w, right - w, bottom - w, 4, light, dark)

    def png(self):
        return rgba_png(self.pixels)


def draw(size):
    c = Canvas(size)
    # Small sizes keep only what still reads: the window, the button, four handles.
    small = size <= 24
    # The yellow tab with the title, and the window below it.
    c.fill(16, 16, 148, 60, YELLOW)
    c.frame(16, 16, 148, 60, 4, BLACK)
    if not small:
        c.fill(36, 34, 112, 42, TAB_SHADE)
    c.bevelled(16, 56, 240, 240, PANEL, BLACK, WHITE, SHADOW)
    if not small:
        # A text field with its caret.
        c.bevelled(48, 84, 208, 120, WHITE, DARK, WHITE, WHITE)
        c.fill(64, 94, 70, 110, BLUE)
    # The selected button and its handles.
    top = 120 if small else 160
    if small:
        c.fill(64, top, 168, 204, WHITE)
        c.frame(64, top, 168, 204, 4, DARK)
    else:
        c.bevelled(64, top, 168, 204, PANEL, BLACK, WHITE, SHADOW)
        c.fill(88, (top + 204) / 2 - 4, 144, (top + 204) / 2 + 4, DARK)
    handle = 16 if small else 14
    middle = (top + 204) / 2
    for x in (64, 116, 168):
        for y in (top, middle, 204):
            if (x, y) == (116, middle) or (small and (x == 116 or y == middle)):
                continue
            c.fill(x - handle / 2, y - handle / 2, x + handle / 2, y + handle / 2, BLACK)
    return c


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "host/desktop/icons"
    for size in SIZES:
        with open(f"{directory}/vorlane-{size}.png", "wb") as out:
            out.write(draw(size).png())


if __name__ == "__main__":
    main()
