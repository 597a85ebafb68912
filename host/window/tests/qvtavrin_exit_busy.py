#!/usr/bin/env python3
"""SIGTERM while the calculator computes must still save what it holds. The program runs
offscreen in temporary folders; a peer on its link socket sends a note, then either starts a
long giac computation at Home (--busy: ifactor(2^400+1)) or makes the calculator compute
without looking at ON through the program's test hook (--stalled). SIGTERM comes a moment
later. The program must end by itself with exit code 0 within a few seconds, the note's file
and calc.settings must be written, and a second start must hand the note back over the link.

usage: qvtavrin_exit_busy.py QVTAVRIN PEER_MODULE_FOLDER (--busy | --stalled)
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qvtavrin_run import connect, wait_for  # noqa: E402

NOTE_NAME = "Received"
NOTE_TEXT = "kept through SIGTERM"


def start(program, env, qvlink_peer, socket):
    """The program started, and a peer that answered its ping (None when none did)."""
    child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    if not wait_for(lambda: os.path.exists(socket), 60):
        return child, None
    return child, connect(qvlink_peer, socket, 60)


def main(argv):
    program, peer_folder, mode = argv[1:4]
    sys.path.insert(0, peer_folder)
    import qvlink_peer

    with tempfile.TemporaryDirectory(prefix="qvtavrin-exit-busy-") as root:
        runtime = os.path.join(root, "run")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        env.update({
            "XDG_DATA_HOME": os.path.join(root, "data"),
            "XDG_CONFIG_HOME": os.path.join(root, "config"),
            "XDG_RUNTIME_DIR": runtime,
            "QT_QPA_PLATFORM": "offscreen",
            "QVTAVRIN_TEST_STALL_ON_USR1": "120",
        })
        folder = os.path.join(root, "data", "QVTavrin")
        socket = os.path.join(runtime, "QVTavrin", "qv88")
        child, peer = start(program, env, qvlink_peer, socket)
        try:
            if peer is None:
                print("no link")
                return 1
            peer.send(bytes([50]))  # the first start's language chooser: English
            peer.send(qvlink_peer.object_head(247, 5, NOTE_NAME, 0,
                                              NOTE_TEXT.encode("utf-16-le")))
            peer.send(b"\xff")
            if peer.take(1) != b"\xbc":
                print("no answer after the note")
                return 1
            if mode == "--busy":
                peer.send(qvlink_peer.length_packet(238, "ifactor(2^400+1)".encode("utf-16-le")))
                peer.send(bytes([50]))  # ENTER
                time.sleep(1.5)
            else:
                os.kill(child.pid, signal.SIGUSR1)
                time.sleep(0.5)
            os.kill(child.pid, signal.SIGTERM)
            code = child.wait(20)
        except subprocess.TimeoutExpired:
            child.kill()
            print("the program did not end within 20 s of SIGTERM")
            return 1
        errors = child.stderr.read().decode(errors="replace")
        if code != 0:
            print("exit code %d\n%s" % (code, errors))
            return 1
        note = os.path.join(folder, NOTE_NAME + ".qvnote")
        for path in (note, os.path.join(folder, "calc.settings")):
            if not os.path.exists(path):
                print("missing " + path + "; the folder holds " + str(os.listdir(folder)))
                return 1
        with open(note, "rb") as f:
            if f.read() != NOTE_TEXT.encode("utf-16-le"):
                print("the note's file does not hold its text")
                return 1
        # The next start has the note.
        child, peer = start(program, env, qvlink_peer, socket)
        try:
            if peer is None:
                print("no link on the second start")
                return 1
            peer.send(qvlink_peer.object_head(248, 5, NOTE_NAME, 0))
            command, payload = peer.take_packet()
            text = payload[4 + payload[1]:].decode("utf-16-le") if payload else None
            os.kill(child.pid, signal.SIGTERM)
            child.wait(20)
        except subprocess.TimeoutExpired:
            child.kill()
            print("the second start did not end after SIGTERM")
            return 1
        if text != NOTE_TEXT:
            print("the second start has the note as %r" % text)
            return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
