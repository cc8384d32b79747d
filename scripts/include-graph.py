#!/usr/bin/env python3
"""Prints the includes between the app's layers under src/ (folder pairs with
counts) and exits 1 if they form a cycle or a layer includes one above it."""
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
sys.exit(1 if bad or owner else 0)
