#!/usr/bin/env python3
"""A small web server for tests: serves a folder on 127.0.0.1 at a free port.

Usage: http_server.py FOLDER PORT_FILE LOG_FILE [CERTIFICATE]
With CERTIFICATE (a PEM file holding the certificate and its key) it speaks HTTPS.
Writes the port to PORT_FILE once it listens, one line per request ("GET /path 200") to LOG_FILE
and the request's User-Agent to LOG_FILE.agents. A file with a sibling named "<file>.truncate" is
announced at its full length but only half of it is sent before the connection is closed; a
missing file with a sibling "<file>.redirect" is redirected (302) to the address that file holds.
A file with a sibling "<file>.slow" is sent in pieces of 10240 bytes, 20 ms apart, so a client's
progress can be watched.
"""
import functools
import http.server
import os
import ssl
import sys
import time

folder, port_file, log_file = sys.argv[1:4]


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_request(self, code="-", size="-"):
        with open(log_file, "a") as log:
            log.write(f"{self.command} {self.path} {int(code) if str(code).isdigit() else code}\n")
        with open(log_file + ".agents", "a") as log:
            log.write(f"{self.headers.get('User-Agent', '')}\n")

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
        if os.path.isfile(path) and os.path.isfile(path + ".slow"):
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            try:
                for start in range(0, len(data), 10240):
                    self.wfile.write(data[start : start + 10240])
                    self.wfile.flush()
                    time.sleep(0.02)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        if not os.path.exists(path) and os.path.isfile(path + ".redirect"):
            with open(path + ".redirect") as f:
                location = f.read().strip()
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # a client that gives up (a refused certificate) is no news


server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
if len(sys.argv) > 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
