#!/usr/bin/env python3
"""The include checker, run on small trees of its own, names each kind of fault
with its file and line, and passes a tree without one."""
import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]

# A tree that passes: a file per layer, each including the one below it.
BASE = {
    "src/runtime/Clock.h": "#pragma once\n",
    "src/runtime/sdl/SdlAudio.h": '#pragma once\n#include "runtime/Clock.h"\n',
    "src/runtime/desktop/Desktop.cpp": '#include "runtime/sdl/SdlAudio.h"\n',
    "src/core/Datos.h": '#pragma once\n#include "runtime/Clock.h"\n',
    "src/service/Status.cpp": '#include "core/Datos.h"\n',
    "src/shell/Context.h": '#pragma once\n#include "core/Datos.h"\n',
    "src/screens/device/BlindsScreen.cpp": '#include "shell/Context.h"\n',
    "src/screens/device/BlindsView.h": "#pragma once\n",
    "src/screens/homes/HomesScreen.h": '#pragma once\n#include "shell/Context.h"\n',
    "src/app/App.h": '#pragma once\n#include "screens/homes/HomesScreen.h"\n',
    "sim/src/devices/Device.h": "#pragma once\n",
    "sim/src/world/World.h": '#pragma once\n#include "devices/Device.h"\n',
    "tests/core/DatosTest.cpp": '#include <gtest/gtest.h>\n#include "core/Datos.h"\n',
}

CASES = [
    ("a clean tree", {}, None),
    ("an upward .. include", {"src/service/Status.cpp": '#include "core/Datos.h"\n#include "../shell/Context.h"\n'},
     'src/service/Status.cpp:2: #include "../shell/Context.h" climbs folders'),
    ("a .. include into a sibling screen",
     {"src/screens/device/BlindsScreen.cpp": '#include "../homes/HomesScreen.h"\n'},
     'src/screens/device/BlindsScreen.cpp:1: #include "../homes/HomesScreen.h" climbs folders'),
    ("a .. include in a test", {"tests/core/DatosTest.cpp": '#include "../support/TestApp.h"\n'},
     'tests/core/DatosTest.cpp:1: #include "../support/TestApp.h" climbs folders'),
    ("a file named by its own folder",
     {"src/screens/device/BlindsScreen.cpp": '#include "shell/Context.h"\n#include "BlindsView.h"\n'},
     'src/screens/device/BlindsScreen.cpp:2: #include "BlindsView.h" is found by its own folder'),
    ("a layer including one above it", {"src/core/Datos.h": '#pragma once\n#include "shell/Context.h"\n'},
     "src/core/Datos.h:2: core includes shell, a layer above it"),
    ("a screen including another screen",
     {"src/screens/device/BlindsScreen.cpp": '#include "screens/homes/HomesScreen.h"\n'},
     "src/screens/device/BlindsScreen.cpp:1: screens/device includes screens/homes"),
    ("the composition root included below it", {"src/shell/Bar.cpp": '#include "app/App.h"\n'},
     "src/shell/Bar.cpp:1: includes app/App.h"),
    ("backend folders including one another",
     {"src/runtime/sdl/SdlAudio.cpp": '#include "runtime/desktop/AssetsDir.h"\n',
      "src/runtime/desktop/AssetsDir.h": "#pragma once\n"},
     "src: folders include one another: runtime/desktop -> runtime/sdl -> runtime/desktop"),
    ("files including one another",
     {"sim/src/devices/Device.h": '#pragma once\n#include "world/World.h"\n'},
     "sim/src: files include one another: devices/Device.h -> world/World.h -> devices/Device.h"),
]

failed = 0
for name, changes, expected in CASES:
    with tempfile.TemporaryDirectory() as top:
        for path, text in {**BASE, **changes}.items():
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            with open(os.path.join(top, path), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECKER, top], capture_output=True, text=True)
        faults = [l for l in run.stdout.splitlines() if l.endswith("<- not allowed")]
        ok = run.returncode == (1 if expected else 0) and not run.stderr
        if expected:
            ok = ok and any(expected in l for l in faults)
        else:
            ok = ok and not faults
        if not ok:
            failed += 1
            print(f"FAIL {name}: exit {run.returncode}, expected {expected!r}\n{run.stdout}{run.stderr}")
        else:
            print(f"ok   {name}")
sys.exit(1 if failed else 0)
