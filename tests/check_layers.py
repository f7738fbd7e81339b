#!/usr/bin/env python3
"""The direction of the code: every quoted include of a file under src/ names a header as
"layer/name.h", of its own folder or of a folder its library links (directly or through another),
as src/CMakeLists.txt declares them, and no two units (a header with its source file) include
each other, directly or in a circle."""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
LAYER = re.compile(r'relalg_layer\((\w+)(.*?)\)', re.S)


def layer_links(cmake_text):
    """Each layer's folder and the folders of the layers it links directly."""
    links = {}
    for name, body in LAYER.findall(cmake_text):
        linked = re.findall(r'relalg_(\w+)', body.split('LINKS', 1)[1]) if 'LINKS' in body else []
        links[name] = set(linked)
    return links


def reachable(links, layer):
    seen, todo = set(), [layer]
    while todo:
        for linked in links.get(todo.pop(), ()):
            if linked not in seen:
                seen.add(linked)
                todo.append(linked)
    return seen


def unit_cycle(edges):
    """A circle of units as a list, or None."""
    state = {}

    def visit(unit, path):
        state[unit] = 'open'
        for other in sorted(edges.get(unit, ())):
            if state.get(other) == 'open':
                return path[path.index(other):] + [other]
            if other not in state:
                found = visit(other, path + [other])
                if found:
                    return found
        state[unit] = 'done'
        return None

    for unit in sorted(edges):
        if unit not in state:
            found = visit(unit, [unit])
            if found:
                return found
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--src', required=True)
    src = pathlib.Path(parser.parse_args().src)
    links = layer_links((src / 'CMakeLists.txt').read_text())
    faults = []
    edges = {}
    for path in sorted(src.glob('*/*.[hc]*')):
        folder = path.parent.name
        unit = f'{folder}/{path.stem}'
        allowed = {folder} | reachable(links, folder)
        for header in INCLUDE.findall(path.read_text()):
            home, _, name = header.rpartition('/')
            if not home or not (src / header).is_file():
                faults.append(f'{path}: includes "{header}", which is no header under src/ written '
                              'as "layer/name.h"')
                continue
            if folder != 'programs' and home not in allowed:
                faults.append(f'{path}: includes "{header}" of {home}/, which {folder}/ does not link')
            target = f'{home}/{pathlib.Path(name).stem}'
            if target != unit:
                edges.setdefault(unit, set()).add(target)
    cycle = unit_cycle(edges)
    if cycle:
        faults.append('units include each other in a circle: ' + ' -> '.join(cycle))
    for fault in faults:
        print(fault)
    print(f'{len(list(src.glob("*/*.[hc]*")))} files checked, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
