#!/usr/bin/python3
"""An anonymous, read-only FTP server on 127.0.0.1 for the update checker's tests.

Usage: ftp_server.py ROOT PORTFILE. Serves ROOT on a free port, writes the port into PORTFILE
(whole, by renaming it into place), and runs until its standard input closes. A file whose
name contains "truncated" is announced (SIZE) 100 bytes larger than it is, so that its transfer
comes up short; one whose name contains "oversized" is announced as 100 bytes and sent whole;
one whose name contains "slow" is announced as 10^9 bytes and sent at 2 bytes a second. Each
connection has a thread of its own, so a slow transfer holds up no other.
"""
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.servers import ThreadedFTPServer


class Trickle:
    """A file read two bytes a second."""

    def __init__(self, f):
        self._f = f

    def read(self, n=-1):
        time.sleep(1)
        return self._f.read(2)

    def __getattr__(self, name):
        return getattr(self._f, name)


class SlowFS(AbstractedFS):
    def open(self, filename, mode):
        f = super().open(filename, mode)
        return Trickle(f) if "slow" in os.path.basename(filename) else f


class Handler(FTPHandler):
    abstracted_fs = SlowFS
    use_sendfile = False

    def ftp_SIZE(self, path):
        # pyftpdlib hands the command its file-system path.
        name = os.path.basename(path)
        if os.path.isfile(path):
            if "truncated" in name:
                self.respond("213 %d" % (os.path.getsize(path) + 100))
                return
            if "oversized" in name:
                self.respond("213 100")
                return
            if "slow" in name:
                self.respond("213 1000000000")
                return
        return super().ftp_SIZE(path)


def main():
    root = sys.argv[1]
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(root, perm="elr")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
    server.max_cons = 16
    port_file = sys.argv[2]
    with open(port_file + ".new", "w") as f:
        f.write("%d\n" % server.socket.getsockname()[1])
    os.rename(port_file + ".new", port_file)
    threading.Thread(target=lambda: (sys.stdin.read(), server.close_all(), os._exit(0)),
                     daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
