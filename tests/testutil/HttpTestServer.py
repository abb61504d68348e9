"""A web server for the tests on 127.0.0.1 (Python's http.server): serves the files of a folder,
and at /echo answers GET and POST with an HTML page listing the method, the User-Agent,
Referer and Content-Type headers and the body in hex. Prints its port on the first line and ends
when its standard input closes."""

import argparse
import functools
import html
import sys
import threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer


class Handler(SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass

    def echo(self, body):
        lines = ["method=" + self.command]
        for name in ("User-Agent", "Referer", "Content-Type"):
            lines.append("%s=%s" % (name, self.headers.get(name, "")))
        lines.append("body=" + body.hex())
        page = "<html><body>%s</body></html>" % "".join(
            "<p>%s</p>" % html.escape(l) for l in lines)
        data = page.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.startswith("/echo"):
            self.echo(b"")
        else:
            super().do_GET()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.echo(self.rfile.read(length))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0),
                                 functools.partial(Handler, directory=args.root))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
