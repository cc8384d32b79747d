#!/usr/bin/env python3
"""A screen's view of the shared state, compiled as a screen folder is: reading
`datos` and `g` and calling the owners' operations builds; a direct write, a
writable reference, a core operation handed the screen's `datos`, and an untyped
choice each fail to build, and the compiler names the cause."""
import os
import subprocess
import sys
import tempfile

COMPILER, LAYERS = sys.argv[1], sys.argv[2]
FOLDERS = ["zelvo_shell", "zelvo_service", "zelvo_store", "zelvo_core", "zelvo_runtime"]

HEAD = """#include "core/Selections.h"
#include "core/SharedState.h"
#include "shell/Context.h"
void screen(zelvo::Context& ctx) {
"""

# (case, body of the function, None when it must build, else a text of the error)
CASES = [
    ("reads and the owners' operations", """
  double wanted = ctx.datos.nuevo_tempsel + double(ctx.g.pretime);
  (void)wanted;
  ctx.state.selectHomeSection(zelvo::HomeSection::seleccion);
  ctx.state.beginTargetChange(21.5, zelvo::TargetMode::Manual);
""", None),
    ("a field of datos assigned", "  ctx.datos.nuevo_tempsel = 1;\n", "read-only"),
    ("a field of g assigned", "  ctx.g.pretime = 0;\n", "read-only"),
    ("a list of datos changed", '  ctx.datos.usuarios.push_back("ana");\n', "discards qualifiers"),
    ("a writable reference taken", "  zelvo::Datos& d = ctx.datos;\n  (void)d;\n", "discards qualifiers"),
    ("a core operation handed the screen's datos",
     "  zelvo::selectHomeSection(ctx.datos, zelvo::HomeSection::anadir);\n", "discards qualifiers"),
    ("a section chosen by any text", '  ctx.state.selectHomeSection("anadir");\n', "HomeSection"),
]

flags = ["-std=c++20", "-fsyntax-only"] + [f"-I{os.path.join(LAYERS, f)}" for f in FOLDERS]
failures = []
with tempfile.TemporaryDirectory() as tmp:
    for name, body, error in CASES:
        path = os.path.join(tmp, "Screen.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(HEAD + body + "}\n")
        r = subprocess.run([COMPILER, *flags, path], capture_output=True, text=True)
        if error is None and r.returncode != 0:
            failures.append(f"{name}: does not build:\n{r.stderr}")
        elif error is not None and r.returncode == 0:
            failures.append(f"{name}: builds")
        elif error is not None and error not in r.stderr:
            failures.append(f"{name}: fails without '{error}':\n{r.stderr}")
        else:
            print(f"ok   {name}")
for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
