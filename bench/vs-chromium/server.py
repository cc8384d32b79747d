#!/usr/bin/env python3
"""Serves the thermostat page for bench/vs-chromium.sh on 127.0.0.1: the page,
the app's images, and /status, one thermostat status line fetched from
zelvo-sim's HTTPS service with its CA. Prints the port once it listens.
Usage: server.py PAGE_DIR IMAGES_DIR SERVICE_URL CA_FILE USER   (password on stdin)"""
import http.server
import ssl
import sys
import urllib.parse
import urllib.request

page_dir, images_dir, service, ca_file, user = sys.argv[1:6]
password = sys.stdin.readline().rstrip("\n")
context = ssl.create_default_context(cafile=ca_file)


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, body, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = urllib.parse.urlparse(self.path).path
        if path == "/status":
            query = urllib.parse.urlencode({"user": user, "newpass": password})
            url = service + "/zelvo/php/datos_to_app_zelvohiste.php?&" + query
            with urllib.request.urlopen(url, context=context, timeout=10) as r:
                return self.reply(r.read(), "text/plain; charset=utf-8")
        if path == "/":
            with open(page_dir + "/thermostat.html", "rb") as f:
                return self.reply(f.read(), "text/html; charset=utf-8")
        name = path.rsplit("/", 1)[-1]
        if path.startswith("/images/") and name.endswith(".png") and "/" not in name and ".." not in name:
            try:
                with open(images_dir + "/" + name, "rb") as f:
                    return self.reply(f.read(), "image/png")
            except OSError:
                pass
        self.send_error(404)


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
