#!/usr/bin/env python3
"""Draws the card picture of every named locomotive, content/icons/Loco_<Name>.svg, from its livery.

Each named locomotive in content/models/rolling_stock.model is an era's engine with its own body, trim and roof
colours; its picture is that era's side view in those colours, drawn in the style of the other icons.
Run it again after adding or repainting a locomotive: python3 tools/make_train_pictures.py
"""

import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
MODELS = ROOT / "content" / "models"
ICONS = ROOT / "content" / "icons"

INK = "#2b2f36"
WINDOW = "#8fd8f5"
WHEEL = "#9aa5b1"


def palette():
    colours = {}
    for line in (MODELS / "palette.model").read_text().splitlines():
        words = line.split()
        if len(words) == 3 and words[0] == "colour":
            colours[words[1]] = words[2]
    return colours


def engine_colours(text, engine):
    """The default body, trim and roof colours of an era's engine."""
    block = re.search(rf"^model {engine}\n(.*?)(?=^\S|\Z)", text, re.M | re.S).group(1)
    return dict(re.findall(r"^\s*colour (\w+) (\S+)", block, re.M))


def liveries(text):
    for name, engine, overrides in re.findall(r"^model (Loco_\w+)\n\s*use (\w+Engine)(?: with (.*))?$", text, re.M):
        colours = engine_colours(text, engine)
        colours.update(dict(pair.split("=", 1) for pair in overrides.split()))
        yield name, engine, colours


def wheels(xs, y, radius):
    return "".join(f'\n    <circle cx="{x}" cy="{y}" r="{radius}" fill="{WHEEL}"/>' for x in xs)


def steam(body, trim, roof):
    return (f'''
    <path d="M44 27l-2-12h10l-2 12z" fill="{roof}"/>
    <path d="M22 26h30a8 8 0 0 1 0 16H22z" fill="{body}"/>
    <path d="M32 26a5 5 0 0 1 10 0z" fill="{trim}"/>
    <path d="M24 34h30" fill="none" stroke="{trim}"/>
    <path d="M56 44l6 8H50z" fill="{roof}"/>
    <rect x="5" y="17" width="19" height="27" rx="2" fill="{body}"/>
    <rect x="3" y="12" width="23" height="6" rx="3" fill="{roof}"/>
    <rect x="10" y="22" width="9" height="9" rx="1.5" fill="{WINDOW}"/>
    <circle cx="16" cy="47" r="9" fill="{trim}"/>
    <circle cx="16" cy="47" r="2.5" fill="{INK}" stroke="none"/>'''
            + wheels([34, 46], 50, 6))


def diesel(body, trim, roof):
    return (f'''
    <path d="M4 24h36v22H4z" fill="{body}"/>
    <path d="M38 14h16l2 8c4 1 6 4 6 8v16H38z" fill="{body}"/>
    <rect x="36" y="10" width="20" height="5" rx="2.5" fill="{roof}"/>
    <path d="M42 19h10l2 7H42z" fill="{WINDOW}" stroke-width="2"/>
    <path d="M5 36h56v4H5z" fill="{trim}" stroke="none"/>
    <path d="M11 29v4M17 29v4M23 29v4M29 29v4" fill="none" stroke-width="2"/>'''
            + wheels([12, 24, 40, 52], 49, 5.5))


def electric(body, trim, roof):
    return (f'''
    <path d="M28 16l-6-8M28 16l6-8M20 8h16" fill="none" stroke-width="2.5"/>
    <rect x="14" y="14" width="24" height="4" rx="2" fill="{roof}"/>
    <path d="M4 18h40c10 0 16 12 16 28H4z" fill="{body}"/>
    <path d="M46 21q7 3 10 12H46z" fill="{WINDOW}" stroke-width="2"/>
    <rect x="8" y="23" width="30" height="8" rx="2" fill="{WINDOW}" stroke-width="2"/>
    <path d="M5 35h54v4H5z" fill="{trim}" stroke="none"/>'''
            + wheels([13, 25, 39, 51], 49, 5.5))


DRAWINGS = {"SteamEngine": steam, "DieselEngine": diesel, "ElectricEngine": electric}


def main():
    text = (MODELS / "rolling_stock.model").read_text()
    colours = palette()

    def resolve(value):
        return colours.get(value, value)

    count = 0
    for name, engine, livery in liveries(text):
        shapes = DRAWINGS[engine](resolve(livery["body"]), resolve(livery["trim"]), resolve(livery["roof"]))
        (ICONS / f"{name}.svg").write_text(
            '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            f'  <g stroke="{INK}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round">{shapes}\n'
            "  </g>\n</svg>\n")
        count += 1
    print(f"wrote {count} pictures")


if __name__ == "__main__":
    main()
