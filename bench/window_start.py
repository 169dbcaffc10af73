#!/usr/bin/env python3
"""The desktop window's start: from exec to the first frame it shows.

Starts the Release binary in a window under a virtual X display, again and
again, each time on an empty save folder, and reads the line it writes on
standard error when the window first presents (QUILLON_FIRST_PRESENT): the
moment (the same monotonic clock as this script's), the game frames run by
then (0 would be a blank window), the process's CPU time and its peak resident
size. The clock starts just before the fork, so exec and the loading of the
libraries are in the figure. Prints each run and the min / median of each
figure. Goal: under 100 ms from exec, with the game's first frame.

    python3 bench/window_start.py [--runs N] [--binary PATH] [--check]

Without a display it runs itself again under xvfb-run.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN = "-screen 0 1280x1200x24"


def one_start(binary, save_dir):
    env = dict(os.environ, QUILLON_FIRST_PRESENT="1", SDL_AUDIODRIVER="dummy")
    start = time.monotonic_ns() / 1e6
    game = subprocess.Popen([binary, "--save-dir", save_dir], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    figures = None
    try:
        for line in game.stderr:
            if line.startswith("first present:"):
                figures = dict(field.split("=") for field in line.split()[2:])
                break
    finally:
        game.terminate()  # SDL's quit: the window closes as when the player closes it
        game.communicate(timeout=30)
    if figures is None:
        sys.exit("the window never presented (exit status %s)" % game.returncode)
    return {
        "ms": float(figures["monotonic_ms"]) - start,
        "frames": int(figures["frames"]),
        "cpu_ms": float(figures["cpu_ms"]),
        "rss_mb": float(figures["peak_rss_mb"]),
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--binary", default=os.path.join(root, "build/release/src/quillon"))
    parser.add_argument("--check", action="store_true",
                        help="exit 1 unless every start first showed the game's first frame (no time is checked)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("no display, and no xvfb-run to make one")
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", SCREEN, sys.executable] + sys.argv)

    runs = []
    with tempfile.TemporaryDirectory() as work:
        start(args, work, runs)
    print("%-12s %8s %8s" % ("", "min", "median"))
    for key, name in (("ms", "exec->shown"), ("cpu_ms", "cpu ms"), ("rss_mb", "peak MB")):
        values = [run[key] for run in runs]
        print("%-12s %8.1f %8.1f" % (name, min(values), statistics.median(values)))
    shown = sorted({run["frames"] for run in runs})
    print("game frames run before the first present: %s (0: a blank window first)" % shown)
    print("goal: exec->shown under 100 ms, the first present showing game frame 1")
    if args.check and shown != [1]:
        sys.exit("the window's first present was not the game's first frame")


def start(args, work, runs):
    for n in range(args.runs):
        run = one_start(args.binary, os.path.join(work, "save-%d" % n))
        runs.append(run)
        print("run %2d: %6.1f ms  frames=%d  cpu %6.1f ms  peak %5.1f MB" %
              (n + 1, run["ms"], run["frames"], run["cpu_ms"], run["rss_mb"]))


if __name__ == "__main__":
    main()
