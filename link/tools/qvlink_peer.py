#!/usr/bin/env python3
"""A link peer for a running calculator, written from the wire format alone.

Connects to the calculator's link socket (qv88, or qv88_N for instance N, in
$XDG_RUNTIME_DIR/QVTavrin) and speaks the link protocol: every multi-byte number
is 32-bit big-endian, texts are UTF-16LE without terminator.
"""

import argparse
import os
import shlex
import socket
import struct
import sys


def socket_path(folder, instance):
    if folder is None:
        runtime = os.environ.get("XDG_RUNTIME_DIR")
        if runtime and runtime.startswith("/"):
            folder = os.path.join(runtime, "QVTavrin")
        else:
            folder = os.path.join(os.environ.get("TMPDIR", "/tmp"), "QVTavrin-%d" % os.geteuid())
    return os.path.join(folder, "qv88" if instance == 0 else "qv88_%d" % instance)


def length_packet(command, payload):
    return struct.pack(">BBI", command, 1, len(payload)) + payload


def object_head(command, obj_type, name, index, body=b"", name_in_units=False):
    text = name.encode("utf-16-le")
    count = len(name) if name_in_units else len(text)
    return length_packet(command, struct.pack("BBBB", obj_type, count, index, 0) + text + body)


class Peer:
    def __init__(self, path, timeout):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(path)

    def send(self, data):
        self.sock.sendall(data)

    def take(self, n):
        out = b""
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise SystemExit("the calculator closed the link")
            out += chunk
        return out

    def take_packet(self):
        head = self.take(6)
        command, one, n = struct.unpack(">BBI", head)
        return command, self.take(n)


def make_parser():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", help="the folder of the link sockets")
    parser.add_argument("--instance", type=int, default=0, help="the instance number (default 0)")
    parser.add_argument("--timeout", type=float, default=5.0, help="seconds to wait for an answer")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("ping", help="prints BC when the calculator answers")
    sub.add_parser("identity", help="prints the calculator's name and build identifier")
    keys = sub.add_parser("keys", help="presses remote keys (codes 0-208)")
    keys.add_argument("codes", type=int, nargs="+")
    text = sub.add_parser("text", help="types a text into the focused window")
    text.add_argument("text")
    sub.add_parser("text-dump", help="prints the focused window's text")
    screen = sub.add_parser("screen", help="writes the 86 x 127 frame buffer bytes to a file")
    screen.add_argument("file")
    put_note = sub.add_parser("send-note", help="sends a note")
    put_note.add_argument("name")
    put_note.add_argument("text")
    get_note = sub.add_parser("get-note", help="prints a note")
    get_note.add_argument("name")
    delete_note = sub.add_parser("delete-note", help="deletes a note")
    delete_note.add_argument("name")
    sub.add_parser("batch", help="runs one command a line from standard input on one connection")
    return parser


def run(peer, args):
    if args.command == "ping":
        peer.send(b"\xff")
        print(peer.take(1).hex().upper())
    elif args.command == "identity":
        peer.send(b"\xfa")
        command, payload = peer.take_packet()
        length = payload[1]
        name = payload[4:4 + length].decode("utf-16-le")
        build = payload[4 + length:12 + length]
        print("%s %s" % (name, build.hex()))
    elif args.command == "keys":
        peer.send(bytes(args.codes))
    elif args.command == "text":
        peer.send(length_packet(238, args.text.encode("utf-16-le")))
    elif args.command == "text-dump":
        peer.send(b"\xfb")
        command, n = struct.unpack(">BI", peer.take(5))
        print(peer.take(n).decode("utf-16-le"))
    elif args.command == "screen":
        peer.send(b"\xfc")
        command, n = struct.unpack(">BI", peer.take(5))
        with open(args.file, "wb") as out:
            out.write(peer.take(n))
        print(n)
    elif args.command == "send-note":
        peer.send(object_head(247, 5, args.name, 0, args.text.encode("utf-16-le")))
    elif args.command == "get-note":
        peer.send(object_head(248, 5, args.name, 0))
        command, payload = peer.take_packet()
        if not payload:
            raise SystemExit("no such note")
        name_bytes = payload[1]
        print(payload[4 + name_bytes:].decode("utf-16-le"))
    elif args.command == "delete-note":
        peer.send(object_head(235, 5, args.name, 0, name_in_units=True))
    sys.stdout.flush()


def main(argv):
    parser = make_parser()
    args = parser.parse_args(argv)
    peer = Peer(socket_path(args.folder, args.instance), args.timeout)
    if args.command != "batch":
        run(peer, args)
        return 0
    for line in sys.stdin:
        words = shlex.split(line)
        if words:
            try:
                run(peer, parser.parse_args(argv[:-1] + words))
            except SystemExit as stop:
                print(stop)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
