#!/usr/bin/env python3
"""Holds the include rule: a layer of src/ sees only the layers below it, and only the backends see Qt."""
import functools
import re
import sys
from pathlib import Path

SOURCES = Path(__file__).resolve().parents[2] / "src"
LAYERS = "base engine platform kernel sdk framework model server client widgets world screens app".split()
QT_BACKENDS = ("engine/qt/", "platform/qt/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)', re.M)


def layer_of(name):
    return name.split("/")[0]


@functools.cache
def includes_of(name):
    """The project headers and the library headers that a file includes."""
    path = SOURCES / name
    found = INCLUDE.findall(path.read_text()) if path.is_file() else []
    own = [header for mark, header in found if mark == '"' and not header.endswith(".moc")]
    return own, [header for mark, header in found if mark == "<"]


def reached_from(name):
    """Every project header that a file includes, directly or not."""
    reached, pending = set(), [name]
    while pending:
        fresh = set(includes_of(pending.pop())[0]) - reached
        reached |= fresh
        pending.extend(fresh)
    return reached


def faults_of(name):
    layer = layer_of(name)
    if layer not in LAYERS:
        yield "lies in no known layer"
        return

    own, libraries = includes_of(name)
    for header in own:
        if layer_of(header) not in LAYERS:
            yield f'includes "{header}", which is not a path from src/'
        elif LAYERS.index(layer_of(header)) > LAYERS.index(layer):
            yield f'includes "{header}" from a higher layer'
        elif layer_of(header) == "server" and layer not in ("server", "app"):
            yield f'includes "{header}", but only app/ may see the server'

    if layer == "server":
        for header in sorted(header for header in reached_from(name) if layer_of(header) == "engine")[:1]:
            yield f'reaches "{header}", but the server must run without the engine'

    if not name.startswith(QT_BACKENDS):
        for header in libraries:
            if re.match(r"Q[A-Zt]", header):
                yield f"includes <{header}> outside a Qt backend"


def main():
    names = sorted(str(path.relative_to(SOURCES)) for path in SOURCES.rglob("*") if path.suffix in (".h", ".cpp"))
    faults = [f"src/{name}: {fault}" for name in names for fault in faults_of(name)]
    if faults:
        sys.exit("\n".join(faults))


if __name__ == "__main__":
    main()
