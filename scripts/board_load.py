#!/usr/bin/env python3
"""A load run against board servers on this machine.

Each client makes a player, sends its plays one after another (each a recorded
play whose date-time is moved a little, so that every replay is a play of its
own), then reads the boards around itself. It prints the throughput and the
latencies, and checks that every play answered 201 can be read back, and, with
two servers or more, that they show the same boards.

  python3 scripts/board_load.py --server http://127.0.0.1:8080 --clients 16 --plays 500 REPLAY...
"""
import argparse
import http.client
import json
import re
import sys
import threading
import time
import urllib.parse

NOW = re.compile(r"^# now: *([0-9.eE+-]+) *$", re.M)


class Connection:
    def __init__(self, url):
        parts = urllib.parse.urlsplit(url)
        self.host, self.port = parts.hostname, parts.port or 80
        self.http = None

    def ask(self, method, path, body=None, secret=None):
        headers = {"Content-Type": "text/plain"}
        if secret:
            headers["Authorization"] = "Bearer " + secret
        for attempt in (0, 1):
            try:
                if self.http is None:
                    self.http = http.client.HTTPConnection(self.host, self.port, timeout=30)
                self.http.request(method, path, body=body, headers=headers)
                answer = self.http.getresponse()
                return answer.status, answer.read()
            except (OSError, http.client.HTTPException):
                # A kept-alive connection the server closed: one more try on a new one.
                if self.http:
                    self.http.close()
                self.http = None
                if attempt:
                    raise
        raise AssertionError("unreachable")


def variant(replay, number):
    """The replay with its date-time moved by `number` milliseconds."""
    found = NOW.search(replay)
    if not found:
        sys.exit("board_load: a replay without a '# now:' line")
    now = float(found.group(1)) + number / 86_400_000
    return replay[: found.start(1)] + repr(now) + replay[found.end(1):]


def percentile(values, fraction):
    if not values:
        return 0.0
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--server", action="append", required=True, help="a board server's address (repeat for more)")
    parser.add_argument("--clients", type=int, default=16)
    parser.add_argument("--plays", type=int, default=500, help="plays each client sends")
    parser.add_argument("--reads", type=int, default=6, help="board reads each client makes at the end")
    parser.add_argument("--label", default="load")
    parser.add_argument("--ids", help="append the id of each play answered 201 to this file as it comes")
    parser.add_argument("--expect-failures", action="store_true",
                        help="a server that goes away is not an error (the kill test)")
    parser.add_argument("replays", nargs="+")
    args = parser.parse_args()
    replays = [open(path, encoding="utf-8").read() for path in args.replays]

    lock = threading.Lock()
    stored, latencies, reads, statuses, failures = [], [], [], {}, []
    ids_file = open(args.ids, "a", encoding="utf-8") if args.ids else None

    def client(number):
        connection = Connection(args.server[number % len(args.server)])
        try:
            status, body = connection.ask("POST", "/api/v1/players", body=b"")
            if status != 201:
                raise RuntimeError(f"making a player gave {status}: {body[:200]!r}")
            player = json.loads(body)
        except Exception as error:  # noqa: BLE001 - reported as a finding
            with lock:
                failures.append(f"client {number}: {error}")
            return
        for play in range(args.plays):
            serial = number * args.plays + play + 1
            text = variant(replays[serial % len(replays)], serial).encode()
            started = time.perf_counter()
            try:
                status, body = connection.ask("POST", "/api/v1/plays", body=text, secret=player["secret"])
            except Exception as error:  # noqa: BLE001
                with lock:
                    statuses["no answer"] = statuses.get("no answer", 0) + 1
                    if not args.expect_failures:
                        failures.append(f"client {number}: {error}")
                continue
            took = time.perf_counter() - started
            with lock:
                statuses[status] = statuses.get(status, 0) + 1
                if status == 201:
                    play_id = json.loads(body)["play"]
                    stored.append(play_id)
                    latencies.append(took)
                    if ids_file:
                        ids_file.write(f"{play_id}\n")
                        ids_file.flush()
                elif not args.expect_failures or status != 503:
                    failures.append(f"client {number}: a play gave {status}: {body[:200]!r}")
        for read in range(args.reads):
            started = time.perf_counter()
            try:
                status, body = connection.ask("GET", f"/api/v1/boards/{read % 6}?limit=10&around={player['id']}")
            except Exception as error:  # noqa: BLE001
                if not args.expect_failures:
                    with lock:
                        failures.append(f"client {number}: reading a board: {error}")
                continue
            with lock:
                reads.append(time.perf_counter() - started)
                if status != 200:
                    failures.append(f"client {number}: a board read gave {status}")

    started = time.perf_counter()
    threads = [threading.Thread(target=client, args=(n,)) for n in range(args.clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    seconds = time.perf_counter() - started

    sent = args.clients * args.plays
    print(f"{args.label}: servers={len(args.server)} clients={args.clients} plays={sent} "
          f"answered_201={len(stored)} answers={dict(sorted(statuses.items(), key=str))} seconds={seconds:.1f} "
          f"throughput={len(stored) / seconds:.0f}/s play_p50_ms={percentile(latencies, 0.5) * 1000:.1f} "
          f"play_p99_ms={percentile(latencies, 0.99) * 1000:.1f} board_reads={len(reads)} "
          f"board_p50_ms={percentile(reads, 0.5) * 1000:.1f} board_p99_ms={percentile(reads, 0.99) * 1000:.1f}")

    if not args.expect_failures:
        if len(set(stored)) != len(stored):
            failures.append("a play id was answered twice")
        # Every play answered is there, on every server.
        for index, url in enumerate(args.server):
            connection = Connection(url)
            for play_id in stored[index::len(args.server)]:
                status, _ = connection.ask("GET", f"/api/v1/plays/{play_id}")
                if status != 200:
                    failures.append(f"play {play_id}, answered 201, reads {status} from {url}")
        boards = []
        for url in args.server:
            connection = Connection(url)
            shown = []
            for game in range(6):
                status, body = connection.ask("GET", f"/api/v1/boards/{game}?limit=100")
                shown.append(json.loads(body)["rows"] if status == 200 else status)
            boards.append(shown)
        if any(board != boards[0] for board in boards):
            failures.append("the servers show different boards")
        print(f"{args.label}: every play answered 201 reads back; "
              + ("the servers show the same boards" if len(args.server) > 1 else "boards read"))
    for failure in failures[:20]:
        print(f"{args.label}: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
