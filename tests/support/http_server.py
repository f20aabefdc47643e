#!/usr/bin/env python3
"""A small web server for tests: serves a folder on 127.0.0.1 at a free port.

Usage: http_server.py FOLDER PORT_FILE LOG_FILE
Writes the port to PORT_FILE once it listens, and one line per request ("GET /path 200") to
LOG_FILE. A file with a sibling named "<file>.truncate" is announced at its full length but only
half of it is sent before the connection is closed.
"""
import functools
import http.server
import os
import sys

folder, port_file, log_file = sys.argv[1:4]


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_request(self, code="-", size="-"):
        with open(log_file, "a") as log:
            log.write(f"{self.command} {self.path} {int(code) if str(code).isdigit() else code}\n")

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path) and os.path.isfile(path + ".truncate"):
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
