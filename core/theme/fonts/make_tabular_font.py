#!/usr/bin/env python3
"""Writes a copy of an Inter face whose digits are tabular without any feature switched on.

Qt 6.4 cannot turn on OpenType features ("tnum"), so counters and clocks would jitter with Inter's
proportional digits. This script applies the font's own "tnum" substitutions to its character map
(each digit and separator now maps straight to its tabular glyph) and renames the family to
"Inter Tabular", so both faces can be loaded side by side.

usage: make_tabular_font.py SOURCE.otf OUTPUT.otf
"""
import sys

from fontTools.ttLib import TTFont

FAMILY = "Inter Tabular"


def tnum_mapping(font):
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 7:
                    sub = sub.ExtSubTable
                if getattr(sub, "LookupType", lookup.LookupType) == 1:
                    mapping.update(sub.mapping)
    return mapping


def main(source, output):
    font = TTFont(source)
    mapping = tnum_mapping(font)
    if not mapping:
        sys.exit(f"{source}: no tnum substitutions found")
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for code, glyph in list(table.cmap.items()):
            if glyph in mapping:
                table.cmap[code] = mapping[glyph]
    name = font["name"]
    style = name.getDebugName(17) or name.getDebugName(2) or "Regular"
    for record in list(name.names):
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID == 4:
            record.string = f"{FAMILY} {style}"
        elif record.nameID in (3, 6):
            record.string = f"{FAMILY.replace(' ', '')}-{style.replace(' ', '')}"
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
