#!/usr/bin/python3
"""Draws the catalogue's pictures and the program's splash cover.

The program icon is drawn by hand as shell/resources/icons/morvane.svg (see render-icons there).

Run by hand (needs Debian's python3-pil) after changing the design; the results are committed:
    catalogue/assets/draw-pictures.py
The build never runs this script.
"""

import argparse
import math
import os

# Read before the drawing library is loaded, so that --help needs none, and so that a word the
# script does not understand draws nothing.
if __name__ == "__main__":
    argparse.ArgumentParser(
        prog="catalogue/assets/draw-pictures.py",
        description="Draws the catalogue's pictures and the splash cover into the source tree again.",
    ).parse_args()

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

PAPER = (251, 247, 238)
BROWN = (102, 51, 0)
GOLD = (204, 153, 51)
TEAL = (0, 102, 102)
DEEP_TEAL = (0, 72, 72)
VINYL = (28, 22, 18)
CREAM = (246, 238, 220)

SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

SUPERSAMPLE = 4


def canvas(width, height, colour):
    return Image.new("RGB", (width * SUPERSAMPLE, height * SUPERSAMPLE), colour)


def shrink(image, width, height):
    return image.resize((width, height), Image.LANCZOS)


def draw_record(draw, cx, cy, radius, label_colour, hole_colour):
    """A black disc with faint grooves, a coloured label and a spindle hole (all in supersampled units)."""
    draw.ellipse([cx - radius, cy - radius, cx + radius, cy + radius], fill=VINYL)
    groove = (58, 48, 40)
    label_radius = radius * 0.36
    r = radius - 3 * SUPERSAMPLE
    while r > label_radius + 2 * SUPERSAMPLE:
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], outline=groove, width=max(1, SUPERSAMPLE // 2))
        r -= 2.2 * SUPERSAMPLE
    # A highlight band makes the disc read as glossy vinyl rather than a flat circle.
    for i in range(6):
        a0, a1 = 200 + i, 250 - i
        shade = (80 + i * 6, 68 + i * 5, 58 + i * 4)
        draw.arc([cx - radius * 0.85, cy - radius * 0.85, cx + radius * 0.85, cy + radius * 0.85],
                 a0, a1, fill=shade, width=SUPERSAMPLE)
    draw.ellipse([cx - label_radius, cy - label_radius, cx + label_radius, cy + label_radius], fill=label_colour)
    inner = label_radius * 0.82
    draw.ellipse([cx - inner, cy - inner, cx + inner, cy + inner], outline=BROWN, width=max(1, SUPERSAMPLE // 2))
    hole = max(2 * SUPERSAMPLE, radius * 0.05)
    draw.ellipse([cx - hole, cy - hole, cx + hole, cy + hole], fill=hole_colour)


def frame(draw, width, height, colour, inset, line):
    s = SUPERSAMPLE
    draw.rectangle([inset * s, inset * s, (width - inset) * s - 1, (height - inset) * s - 1], outline=colour, width=line * s)


def spaced_text(draw, centre_x, y, text, font, fill, spacing):
    widths = [draw.textlength(ch, font=font) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = centre_x - total / 2
    for ch, w in zip(text, widths):
        draw.text((x, y), ch, font=font, fill=fill, anchor="lm")
        x += w + spacing


def logo():
    """morvane.jpg: the logo on every page, 149 x 180."""
    w, h = 149, 180
    s = SUPERSAMPLE
    image = canvas(w, h, CREAM)
    draw = ImageDraw.Draw(image)
    frame(draw, w, h, GOLD, 3, 2)
    frame(draw, w, h, BROWN, 7, 1)
    draw_record(draw, 74.5 * s, 66 * s, 48 * s, GOLD, CREAM)
    title = ImageFont.truetype(SERIF_BOLD, 25 * s)
    draw.text((74.5 * s, 135 * s), "Morvane", font=title, fill=BROWN, anchor="mm")
    draw.line([30 * s, 151 * s, 119 * s, 151 * s], fill=GOLD, width=s)
    small = ImageFont.truetype(SANS_BOLD, 8 * s)
    spaced_text(draw, 74.5 * s, 162 * s, "CATALOGUE", small, TEAL, 2.2 * s)
    shrink(image, w, h).save(os.path.join(HERE, "morvane.jpg"), "JPEG", quality=92, optimize=True)


def cover():
    """The splash window's cover picture, 139 x 200, 24 bits per pixel."""
    w, h = 139, 200
    s = SUPERSAMPLE
    image = canvas(w, h, DEEP_TEAL)
    draw = ImageDraw.Draw(image)
    # Diagonal stripes behind the disc, as on a sleeve of the period.
    for i in range(-10, 30):
        x = i * 9 * s
        draw.polygon([(x, 0), (x + 4 * s, 0), (x - 116 * s, 120 * s), (x - 120 * s, 120 * s)], fill=TEAL)
    draw.rectangle([0, 120 * s, w * s, h * s], fill=DEEP_TEAL)
    frame(draw, w, h, GOLD, 4, 2)
    draw_record(draw, 69.5 * s, 64 * s, 46 * s, GOLD, DEEP_TEAL)
    title = ImageFont.truetype(SERIF_BOLD, 24 * s)
    draw.text((69.5 * s, 139 * s), "Morvane", font=title, fill=CREAM, anchor="mm")
    draw.line([24 * s, 155 * s, 115 * s, 155 * s], fill=GOLD, width=s)
    small = ImageFont.truetype(SERIF, 8 * s)
    draw.text((69.5 * s, 167 * s), "Bands \u00b7 Line-ups \u00b7 Records", font=small, fill=CREAM, anchor="mm")
    tiny = ImageFont.truetype(SANS_BOLD, 6 * s)
    spaced_text(draw, 69.5 * s, 181 * s, "A REFERENCE CATALOGUE", tiny, GOLD, 0.5 * s)
    shrink(image, w, h).save(os.path.join(ROOT, "shell", "resources", "cover.png"), "PNG", optimize=True)


def transparent_gif(image, background, path):
    """Saves an RGB picture drawn on the page colour as a GIF whose page-coloured pixels are transparent."""
    quantised = image.convert("P", palette=Image.ADAPTIVE, colors=63)
    palette = quantised.getpalette()[: 63 * 3] + list(background)
    quantised.putpalette(palette)
    pixels = quantised.load()
    source = image.load()
    for y in range(image.height):
        for x in range(image.width):
            if source[x, y] == background:
                pixels[x, y] = 63
    quantised.save(path, "GIF", transparency=63)


def bullet():
    """blob.gif: the 10 x 10 bullet in front of every band entry."""
    w = 10
    s = 8
    big = Image.new("RGB", (w * s, w * s), PAPER)
    draw = ImageDraw.Draw(big)
    draw.ellipse([1 * s, 1 * s, 9 * s - 1, 9 * s - 1], fill=BROWN)
    draw.ellipse([2 * s, 2 * s, 8 * s - 1, 8 * s - 1], fill=GOLD)
    draw.ellipse([3.2 * s, 3 * s, 5 * s, 4.8 * s], fill=(236, 205, 140))
    small = big.resize((w, w), Image.LANCZOS)
    # Pixels that are nearly the page colour become exactly it, so that they turn transparent.
    px = small.load()
    for y in range(w):
        for x in range(w):
            r, g, b = px[x, y]
            if abs(r - PAPER[0]) + abs(g - PAPER[1]) + abs(b - PAPER[2]) < 24:
                px[x, y] = PAPER
    transparent_gif(small, PAPER, os.path.join(HERE, "blob.gif"))


def back_arrow():
    """prev.gif: the 30 x 30 back arrow."""
    w = 30
    s = 8
    big = Image.new("RGB", (w * s, w * s), PAPER)
    draw = ImageDraw.Draw(big)
    draw.ellipse([1 * s, 1 * s, 29 * s - 1, 29 * s - 1], fill=GOLD)
    draw.ellipse([3 * s, 3 * s, 27 * s - 1, 27 * s - 1], fill=TEAL)
    draw.polygon([(7 * s, 15 * s), (15 * s, 8 * s), (15 * s, 12.5 * s), (22.5 * s, 12.5 * s),
                  (22.5 * s, 17.5 * s), (15 * s, 17.5 * s), (15 * s, 22 * s)], fill=CREAM)
    small = big.resize((w, w), Image.LANCZOS)
    px = small.load()
    for y in range(w):
        for x in range(w):
            r, g, b = px[x, y]
            if abs(r - PAPER[0]) + abs(g - PAPER[1]) + abs(b - PAPER[2]) < 24:
                px[x, y] = PAPER
    transparent_gif(small, PAPER, os.path.join(HERE, "prev.gif"))


if __name__ == "__main__":
    logo()
    cover()
    bullet()
    back_arrow()
