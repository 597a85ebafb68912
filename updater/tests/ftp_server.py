#!/usr/bin/python3
"""An anonymous, read-only FTP server on 127.0.0.1 for the update checker's tests.

Usage: ftp_server.py ROOT PORTFILE. Serves ROOT on a free port, writes the port into PORTFILE
(whole, by renaming it into place), and runs until its standard input closes. A file whose name contains "truncated" is announced (SIZE)
100 bytes larger than it is, so that its transfer comes up short.
"""
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class Handler(FTPHandler):
    def ftp_SIZE(self, path):
        # pyftpdlib hands the command its file-system path.
        if "truncated" in os.path.basename(path) and os.path.isfile(path):
            self.respond("213 %d" % (os.path.getsize(path) + 100))
            return
        return super().ftp_SIZE(path)


def main():
    root = sys.argv[1]
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(root, perm="elr")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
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
