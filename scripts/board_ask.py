#!/usr/bin/env python3
"""One request to a board server, for the checks: prints `<status> <body>`.

  board_ask.py METHOD URL [BODY_FILE]    (the secret, if any, in $QUILLON_BOARD_SECRET)
With --field NAME it prints only that field of a JSON answer.
"""
import json
import os
import sys
import urllib.error
import urllib.request

args = sys.argv[1:]
field = None
if args[:1] == ["--field"]:
    field, args = args[1], args[2:]
method, url = args[0], args[1]
body = open(args[2], "rb").read() if len(args) > 2 else (b"" if method == "POST" else None)
request = urllib.request.Request(url, data=body, method=method)
secret = os.environ.get("QUILLON_BOARD_SECRET")
if secret:
    request.add_header("Authorization", "Bearer " + secret)
try:
    with urllib.request.urlopen(request, timeout=30) as answer:
        status, text = answer.status, answer.read().decode()
except urllib.error.HTTPError as error:
    status, text = error.code, error.read().decode()
except OSError as error:
    status, text = 0, str(error)
if field:
    print(json.loads(text)[field])
else:
    print(status, text.replace("\n", " "))
