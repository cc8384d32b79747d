#!/usr/bin/env python3
"""Prints the includes between the app's layers under src/ (folder pairs with
counts) and exits 1, naming the file and line, if an include climbs with `..`
or names a file by its own folder instead of from the include root, if a layer
includes one above it, or if the includes of src/ or sim/src/ form a cycle
between files or between folders. The build holds the layers too (each is a
library that sees only the headers of the ones below it); this script names the
fault in one line and finds cycles. Usage: include-graph.py [TREE] (this
script's tree by default)."""
import os
import re
import sys

# Lowest first; a folder may include only itself and folders before it.
LAYERS = ["runtime", "core", "service", "store", "shell", "screens", "app"]
HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.normpath(os.path.join(HERE, ".."))
# Trees whose quoted includes name files from an include root of their own.
TREES = {"src": "src", "sim/src": os.path.join("sim", "src")}
# Trees that include from src/ or sim/src/ (and from their own root).
OTHERS = ["tests", "bench", "fuzz", "tools", "sim/tests", "webview"]

inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def sources(base):
    for dirpath, _, files in os.walk(base):
        for f in sorted(files):
            if f.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(dirpath, f), base)


def includes(path):
    """(line number, included name) of each quoted include of a file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            m = inc.match(line)
            if m:
                yield n, m.group(1)


def layer_of(path):
    parts = path.split("/")
    if parts[0] == "screens" and len(parts) > 2:
        return "screens/" + parts[1]
    return parts[0]


def rank(layer):
    return LAYERS.index(layer.split("/")[0])


faults = []

# An include names its file from the include root: never `..` or `.`, and never
# by the including file's own folder (the compiler would find it there first).
for tree in list(TREES.values()) + OTHERS:
    base = os.path.join(TOP, tree)
    for rel in sources(base):
        here = os.path.dirname(os.path.join(base, rel))
        inside = tree in TREES.values()
        for n, name in includes(os.path.join(base, rel)):
            where = f"{os.path.join(tree, rel)}:{n}"
            if ".." in name.split("/") or "." in name.split("/"):
                faults.append(f'{where}: #include "{name}" climbs folders; name the file from the include root')
            elif inside and os.path.dirname(rel) and not os.path.isfile(os.path.join(base, name)) \
                    and os.path.isfile(os.path.join(here, name)):
                faults.append(f'{where}: #include "{name}" is found by its own folder; '
                              f'name it from the include root ("{os.path.join(os.path.dirname(rel), name)}")')

root = os.path.join(TOP, "src")
edges = {}
for rel in sources(root):
    src = layer_of(rel)
    for n, name in includes(os.path.join(root, rel)):
        if "/" not in name or not os.path.isfile(os.path.join(root, name)):
            continue
        dst = layer_of(name)
        if dst != src and dst.split("/")[0] in LAYERS:
            edges.setdefault((src, dst), []).append(f"src/{rel}:{n}")

for (a, b), where in sorted(edges.items()):
    # Screens reach one another only by `ventana` name.
    sideways = a.startswith("screens/") and b.startswith("screens/")
    upward = rank(b) > rank(a) or sideways
    print(f"{a:22} -> {b:22} {len(where):4}{'   <- not allowed' if upward else ''}")
    if upward:
        faults.append(f"{where[0]}: {a} includes {b}, {'another screen folder' if sideways else 'a layer above it'}")
for rel in sources(root):
    if layer_of(rel) == "app":
        continue
    for n, name in includes(os.path.join(root, rel)):
        if name == "app/App.h":
            faults.append(f"src/{rel}:{n}: includes app/App.h, which only app/ may include")


def file_graph(base):
    """Each file's includes that resolve to a file of the tree, by path from base."""
    graph = {}
    for rel in sources(base):
        deps = []
        for _, name in includes(os.path.join(base, rel)):
            for cand in (name, os.path.normpath(os.path.join(os.path.dirname(rel), name))):
                if not cand.startswith("..") and os.path.isfile(os.path.join(base, cand)):
                    deps.append(cand)
                    break
        graph[rel] = deps
    return graph


def find_cycle(graph):
    state = {}
    for start in sorted(graph):
        if state.get(start):
            continue
        stack = [(start, iter(graph.get(start, [])))]
        path = [start]
        state[start] = 1
        while stack:
            node, it = stack[-1]
            nxt = next(it, None)
            if nxt is None:
                state[node] = 2
                stack.pop()
                path.pop()
            elif state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            elif not state.get(nxt):
                state[nxt] = 1
                stack.append((nxt, iter(graph.get(nxt, []))))
                path.append(nxt)
    return None


for name, tree in TREES.items():
    graph = file_graph(os.path.join(TOP, tree))
    cycle = find_cycle(graph)
    if cycle:
        faults.append(f"{name}: files include one another: {' -> '.join(cycle)}")
    folders = {}
    for f, deps in graph.items():
        for d in deps:
            a, b = os.path.dirname(f), os.path.dirname(d)
            if a != b:
                folders.setdefault(a, set()).add(b)
    cycle = find_cycle({k: sorted(v) for k, v in folders.items()})
    if cycle:
        faults.append(f"{name}: folders include one another: {' -> '.join(cycle)}")

for f in faults:
    print(f + "   <- not allowed")
sys.exit(1 if faults else 0)
