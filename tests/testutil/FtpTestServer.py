"""An FTP server for the tests on 127.0.0.1: one user with a root folder, a log of the commands it
receives (one a line after the client's port, the password masked), and on request no passive mode, another login
folder or a user who may only read. Prints its port on the first line and ends when its standard input closes."""

import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--login-folder", default="/")
    parser.add_argument("--refuse-passive", action="store_true")
    parser.add_argument("--read-only", action="store_true")
    args = parser.parse_args()
    log = open(args.log, "a", buffering=1)

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            text = cmd + (" ****" if cmd == "PASS" else (" " + arg if arg else ""))
            log.write("%d %s\n" % (self.remote_port, text))
            super().pre_process_command(line, cmd, arg)

        def on_login(self, username):
            self.fs.cwd = args.login_folder

        if args.refuse_passive:
            def ftp_PASV(self, line):
                self.respond("502 Passive mode refused.")

            def ftp_EPSV(self, line):
                self.respond("502 Passive mode refused.")

    authorizer = DummyAuthorizer()
    perm = "elr" if args.read_only else "elradfmwMT"
    authorizer.add_user(args.user, args.password, args.root, perm=perm)
    Handler.authorizer = authorizer
    logging.getLogger("pyftpdlib").addHandler(logging.NullHandler())
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


main()
