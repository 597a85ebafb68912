#!/usr/bin/env python3
"""Starts the desktop program with a display that does not exist, in temporary folders: it
must end by itself with Qt's message and a failure code, promptly and once (a fault handler
in force before the application object restarted it for ever, setting the data files aside
each time), and leave the data folder as it was.

usage: qvtavrin_no_display.py QVTAVRIN
"""

import os
import subprocess
import sys
import tempfile


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="qv-nodisplay-") as home:
        data = os.path.join(home, "data", "QVTavrin")
        os.makedirs(data)
        with open(os.path.join(data, "calc.settings"), "wb") as f:
            f.write(b"kept")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=home,
                   QT_QPA_PLATFORM="xcb", DISPLAY=":59999")
        env.pop("WAYLAND_DISPLAY", None)
        try:
            run = subprocess.run([program], env=env, capture_output=True, timeout=60)
        except subprocess.TimeoutExpired:
            print("the program did not end without a display")
            return 1
        if run.returncode == 0:
            print("the program reported success without a display")
            return 1
        if b"could not connect to display" not in run.stderr:
            print("no display message:", run.stderr.decode(errors="replace")[:500])
            return 1
        if sorted(os.listdir(data)) != ["calc.settings"]:
            print("the data folder changed:", sorted(os.listdir(data)))
            return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
