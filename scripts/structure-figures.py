#!/usr/bin/env python3
"""Structure figures, run from the tree's root: type-code literals outside the
table, the wire parsers and the tests; screen-name literals outside core/Ventana.h;
Datos/Globals fields written from two or more folders (an approximate text match);
the simulator's files with per-type knowledge."""
import os, re, sys
root = sys.argv[1] if len(sys.argv) > 1 else "."
src = os.path.join(root, "src")
# Files allowed to hold the codes: the table and the wire parsers.
allowed = set(sys.argv[2].split(",")) if len(sys.argv) > 2 else set()
def files():
    for d, _, fs in os.walk(src):
        for f in fs:
            if f.endswith((".h", ".cpp")):
                p = os.path.join(d, f)
                yield os.path.relpath(p, src), open(p, encoding="utf-8").read()
def folder(rel):
    parts = rel.split("/")
    return "/".join(parts[:2]) if parts[0] in ("screens", "runtime") and len(parts) > 2 else parts[0]
def strip_comments(t):
    return re.sub(r"//[^\n]*", "", t)
codes = re.compile(r'"(ZELVO|PERSI|CONSU)"')
n = 0; where = {}
for rel, t in files():
    if rel in allowed: continue
    k = len(codes.findall(strip_comments(t)))
    if k: where[rel] = k; n += k
print(f"type-code literals outside {sorted(allowed) or 'nothing'}: {n} in {len(where)} files")
for r, k in sorted(where.items()): print(f"   {k:3} {r}")
names = ["principal", "persi", "medidor", "addzelvo", "ajustes", "zelvo", "usuarios", "estadisticas"]
lit = re.compile(r'"(' + "|".join(names) + r')"')
n = 0; where = {}
for rel, t in files():
    if rel == "core/Ventana.h": continue
    k = len(lit.findall(strip_comments(t)))
    if k: where[rel] = k; n += k
print(f"screen-name literals outside core/Ventana.h: {n} in {len(where)} files")
for r, k in sorted(where.items()): print(f"   {k:3} {r}")
# Fields of Datos and Globals.
dh = open(os.path.join(src, "core/Datos.h"), encoding="utf-8").read()
body = "\n".join(re.findall(r"struct (?:Datos|Globals) \{(.*?)\n\};", dh, re.S))
fields = []
for line in strip_comments(body).split("\n"):
    line = re.sub(r"=.*", "", line).strip().rstrip(";")
    if not line or line.startswith(("//", "}")) or "(" in line: continue
    m = re.match(r"(?:[\w:<>,\s]+?)\s+([\w,\s]+)$", line)
    if m:
        fields += [x.strip() for x in m.group(1).split(",") if x.strip()]
write = lambda f: re.compile(r"(?:\.|->)" + f + r"\b(?:\s*\[[^\]]*\])?\s*(?:=(?!=)|\+=|-=|\+\+|--|\.(?:push_back|emplace_back|clear|reset|emplace|assign|erase|insert|resize|swap)\b)"
                             r"|(?:\+\+|--)\s*\w+(?:\.|->)" + f + r"\b|setAt\(\s*\w+(?:\.|->)" + f + r"\b")
many = []
# ZELVO_SKIP_RESETS=1 leaves out the named resets of core/Resets.cpp.
skip = {"core/Resets.cpp"} if os.environ.get("ZELVO_SKIP_RESETS") else set()
for f in fields:
    rx = write(f); fl = set()
    for rel, t in files():
        if rx.search(strip_comments(t)) and rel not in skip: fl.add(folder(rel))
    if len(fl) >= 2: many.append((f, sorted(fl)))
print(f"fields of Datos/Globals: {len(fields)}; written from two or more folders: {len(many)}")
for f, fl in many: print(f"   {f}: {', '.join(fl)}")
# Direct writes of those fields from the screens, the shell and the app, through
# the names the shared state goes by (`d`, `datos`, `g`); App::setCurrent, the one
# write of the current screen's name, is left out. In the screens and the shell the
# compiler refuses them (their `Context` holds the state read-only); the app, the
# composition root, holds it writable.
held = re.compile(r"\b(?:d|datos|g|g_)\.(" + "|".join(fields) + r")\b(?:\s*\[[^\]]*\])?\s*(?:=(?!=)|\+=|-=|\+\+|--|\.(?:push_back|emplace_back|clear|reset|emplace|assign|erase|insert|resize|swap)\b)"
                  r"|(?:\+\+|--)\s*(?:d|datos|g|g_)\.(" + "|".join(fields) + r")\b|setAt\(\s*(?:d|datos|g|g_)\.(" + "|".join(fields) + r")\b")
n = 0; where = {}
for rel, t in files():
    if rel.split("/")[0] not in ("screens", "shell", "app"): continue
    for line in strip_comments(t).split("\n"):
        if rel == "app/App.h" and "setCurrent(" in line: continue
        k = len(held.findall(line))
        if k: where[rel] = where.get(rel, 0) + k; n += k
print(f"direct writes of Datos/Globals fields from screens/, shell/ and app/ (App::setCurrent left out): {n} in {len(where)} files")
for r, k in sorted(where.items()): print(f"   {k:3} {r}")
# The simulator's per-type knowledge: files that name a type or branch on one
# (its table, sim/src/devices/DeviceTypes.*, is where it belongs).
sim = os.path.join(root, "sim", "src")
per_type = re.compile(r'isThermostat|isBlinds|isMeter|kThermostat|kBlinds|kMeter|"PERSI"|"CONSU"|type == "ZELVO"')
where = []
for d, _, fs in os.walk(sim):
    for f in fs:
        if f.endswith((".h", ".cpp")) and per_type.search(strip_comments(open(os.path.join(d, f), encoding="utf-8").read())):
            where.append(os.path.relpath(os.path.join(d, f), sim))
print(f"sim/src files with per-type knowledge: {len(where)}")
for r in sorted(where): print(f"   {r}")
