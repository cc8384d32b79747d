#!/usr/bin/env python3
"""Prints the includes between the app's layers under src/ (folder pairs with
counts) and exits 1 if a layer includes one above it, or if the includes of
src/ or sim/src/ form a cycle between files or between sim/src/'s folders. The
build holds the layers too (each is a library that sees only the headers of the
ones below it); this script names the fault in one line and finds cycles."""
import os
import re
import sys

# Lowest first; a folder may include only itself and folders before it.
LAYERS = ["runtime", "core", "service", "store", "shell", "screens", "app"]

def layer_of(path):
    parts = path.split(os.sep)
    top = parts[0]
    if top == "runtime":
        return "runtime"
    if top == "screens" and len(parts) > 2:
        return "screens/" + parts[1]
    return top

def rank(layer):
    return LAYERS.index(layer.split("/")[0])

inc = re.compile(r'#include\s+"([^"]+)"')
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
edges = {}
for dirpath, _, files in os.walk(root):
    for f in files:
        if not f.endswith((".h", ".cpp")):
            continue
        rel = os.path.relpath(os.path.join(dirpath, f), root)
        src = layer_of(rel)
        for line in open(os.path.join(dirpath, f), encoding="utf-8"):
            m = inc.search(line)
            if not m or "/" not in m.group(1):
                continue
            dst = layer_of(m.group(1))
            if dst != src:
                edges[(src, dst)] = edges.get((src, dst), 0) + 1

bad = []
for (a, b), n in sorted(edges.items()):
    # Screens reach one another only by `ventana` name.
    upward = rank(b) > rank(a) or (a.startswith("screens/") and b.startswith("screens/"))
    print(f"{a:22} -> {b:22} {n:4}{'   <- not allowed' if upward else ''}")
    if upward:
        bad.append((a, b))
owner = [os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs
         if f.endswith((".h", ".cpp")) and '"app/App.h"' in open(os.path.join(d, f), encoding="utf-8").read()
         and not os.path.relpath(d, root).startswith("app")]
for o in owner:
    print(f"{o} includes app/App.h   <- not allowed")


def file_graph(base):
    """Each file's includes that resolve to a file of the tree, by path from base."""
    graph = {}
    for dirpath, _, files in os.walk(base):
        for f in files:
            if not f.endswith((".h", ".cpp")):
                continue
            rel = os.path.relpath(os.path.join(dirpath, f), base)
            deps = []
            for line in open(os.path.join(dirpath, f), encoding="utf-8"):
                m = inc.search(line)
                if not m:
                    continue
                for cand in (os.path.normpath(os.path.join(os.path.dirname(rel), m.group(1))), m.group(1)):
                    if os.path.isfile(os.path.join(base, cand)):
                        deps.append(cand)
                        break
            graph[rel] = deps
    return graph

def find_cycle(graph):
    state = {}
    for start in sorted(graph):
        stack = [(start, iter(graph.get(start, [])))]
        path = [start]
        if state.get(start):
            continue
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

cycles = []
sim = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sim", "src")
for name, base in (("src", root), ("sim/src", sim)):
    graph = file_graph(base)
    cycle = find_cycle(graph)
    if cycle:
        cycles.append(f"{name}: files include one another: {' -> '.join(cycle)}")
    folders = {}
    for f, deps in graph.items():
        for d in deps:
            a, b = os.path.dirname(f), os.path.dirname(d)
            if a != b:
                folders.setdefault(a, set()).add(b)
    if name == "sim/src":
        cycle = find_cycle({k: sorted(v) for k, v in folders.items()})
        if cycle:
            cycles.append(f"{name}: folders include one another: {' -> '.join(cycle)}")
for c in cycles:
    print(c + "   <- not allowed")
sys.exit(1 if bad or owner or cycles else 0)
