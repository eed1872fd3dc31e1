#!/usr/bin/python3
"""A session bus address where no bus works, for the start-up tests: at SOCKET, a listener that
either refuses every client's authentication ("refuse") or accepts connections and never answers
("stall"). Usage: fake-bus.py refuse|stall SOCKET"""
import socket
import sys

mode, path = sys.argv[1], sys.argv[2]
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(path)
listener.listen(64)
held = []
while True:
    client, _ = listener.accept()
    if mode == "refuse":
        client.recv(256)
        client.sendall(b"REJECTED EXTERNAL\r\n")
        client.close()
    else:
        held.append(client)  # kept open, never read, never answered
