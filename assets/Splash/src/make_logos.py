#!/usr/bin/python3
"""Writes the product's logo pictures (assets/Splash/*.svg) from the mark and Inter Display ExtraBold.

The word "Tallowen" is set once from the font's outlines, so the pictures need no font at run time.
Run it again after changing the mark or the colours:  /usr/bin/python3 assets/Splash/src/make_logos.py
(Debian: fonts-inter, python3-fonttools).
"""
import os

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/opentype/inter/InterDisplay-ExtraBold.otf"
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

BRAND = "#067EFC"
WORD = {"light": "#1C1C1F", "dark": "#FFFFFF"}

# The mark on a 128 unit square: a rounded tile and a "T" whose stem carries a tick.
MARK = ('<rect x="4" y="4" width="120" height="120" rx="30" fill="{brand}"/>'
        '<path d="M34 36h60v16H72v44H56V52H34z" fill="#FFFFFF"/>'
        '<circle cx="94" cy="92" r="9" fill="#FFFFFF"/>')


def word_path(text):
    """The outline of `text` as SVG path data, baseline at 0, y downwards; with the advance and the
    cap height in font units."""
    font = TTFont(FONT)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    kern = {}
    x = 0
    parts = []
    for ch in text:
        name = cmap[ord(ch)]
        pen = SVGPathPen(glyphs)
        glyphs[name].draw(TransformPen(pen, (1, 0, 0, -1, x, 0)))
        parts.append(pen.getCommands())
        x += hmtx[name][0] + kern.get(ch, 0) - 20  # a little tighter than the text face
    cap = font["OS/2"].sCapHeight
    return " ".join(parts), x + 20, cap


def write(name, body, width, height):
    with open(os.path.join(OUT, name), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n'
                % (width, height, width, height))
        f.write(body + "\n</svg>\n")


def main():
    path, advance, cap = word_path("Tallowen")
    # The name picture: the word filling its height (cap height plus room for nothing below: no
    # descenders in "Tallowen").
    pad = cap * 0.02
    name_h = cap + 2 * pad
    for theme, colour in WORD.items():
        body = '<path transform="translate(0 %g)" fill="%s" d="%s"/>' % (cap + pad, colour, path)
        write("name_%s.svg" % theme, body, advance, name_h)
        write("logo_%s.svg" % theme, MARK.format(brand=BRAND), 128, 128)
        # The full logo: the mark, a gap and the word at 56 % of the mark's height, centred on it.
        scale = 128 * 0.42 / cap
        gap = 30
        word_w = advance * scale
        full = (MARK.format(brand=BRAND)
                + '<path transform="translate(%g %g) scale(%g)" fill="%s" d="%s"/>'
                % (128 + gap, 64 + cap * scale / 2, scale, colour, path))
        write("full_logo_%s.svg" % theme, full, 128 + gap + word_w, 128)


if __name__ == "__main__":
    main()
