#!/usr/bin/env python3
"""Long runs of the whole game that look for what short tests miss.

monkey: the game binary plays by itself (`--headless --monkey SEED`) from a save
  that opens every mini-game room and holds coins, seed after seed, for as long as
  asked. Findings: a run that crashes or ends badly, anything on standard error (a
  sanitizer's report, a save that failed), a frame slower than the hang limit, a run
  that stops showing progress, and memory that keeps growing once the game has
  warmed up. Printed: frames run, the rooms reached and the resident memory sampled
  over each run.

kill: the game binary plays with the monkey on a save folder and is killed with
  SIGKILL at a random moment, again and again. After each kill the save is checked
  (it parses, every key holds a value it may hold, it is not torn), and the
  next start must load it: the monkey says what its first hub holds, and that must
  be what the file held. A last run that ends normally must leave no temporary file.

check: checks save files as the kill test does (`check --binary QUILLON FILE...`: the
  game prints the keys and the range of each with `--save-keys`).
"""
import argparse
import math
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

NOW = "20445.5"  # 2025-12-23 12:00 UTC, as the tests start

# Every mini-game room open for all three characters, both characters bought, and
# coins to spend in the shop.
OPEN_SAVE = """[sec1]
coins=1000000
char2=1
char3=1

[minigame_size]
0=6
1=6
2=6
"""

# ---------------------------------------------------------------- the save check
# The save file's keys and what each may hold come from the game itself
# (`quillon --save-keys`: section, key, default, low, high, whole or real).


def whole(low=None, high=None):
    def check(value):
        if value != math.floor(value):
            return "is not a whole number"
        if low is not None and value < low:
            return f"is below {low:g}"
        if high is not None and value > high:
            return f"is above {high:g}"
        return None
    return check


def real(low, high=None):
    def check(value):
        if value < low:
            return f"is below {low:g}"
        if high is not None and value > high:
            return f"is above {high:g}"
        return None
    return check


# Character: (start weight, floor weight, band width).
CHARACTERS = [(300, 110, 32), (400, 160, 40), (400, 150, 42)]

SAVE_KEYS = {}


def read_save_keys(binary):
    """Fills SAVE_KEYS from the game's table of save keys."""
    table = subprocess.run([binary, "--save-keys"], capture_output=True, text=True, check=True, timeout=60).stdout
    SAVE_KEYS.clear()
    for line in table.splitlines():
        section, key, _, low, high, kind = line.split()
        rule = whole(float(low), float(high)) if kind == "whole" else real(float(low), float(high))
        SAVE_KEYS.setdefault(section, {})[key] = rule
    if not SAVE_KEYS:
        raise SystemExit(f"{binary} --save-keys printed no keys")


def parse_save(text):
    """The sections of a save file's text and the problems of its form."""
    problems = []
    sections = {}
    if text and not text.endswith("\n"):
        problems.append("the last line is cut off (no line end)")
    current = None
    for number, line in enumerate(text.split("\n"), 1):
        if line == "":
            continue
        heading = re.fullmatch(r"\[([^\]]+)\]", line)
        if heading:
            current = heading.group(1)
            if current in sections:
                problems.append(f"line {number}: section [{current}] again")
            sections.setdefault(current, {})
            continue
        pair = re.fullmatch(r"([^=\s]+)=(\S+)", line)
        if not pair or current is None:
            problems.append(f"line {number}: {line!r} is no key=value line of a section")
            continue
        key, value = pair.groups()
        try:
            number_value = float(value)
        except ValueError:
            problems.append(f"line {number}: [{current}] {key}={value} is not a number")
            continue
        if not math.isfinite(number_value):
            problems.append(f"line {number}: [{current}] {key}={value} is not a finite number")
            continue
        if key in sections[current]:
            problems.append(f"line {number}: [{current}] {key} again")
        sections[current][key] = number_value
    return sections, problems


def body_state(character, weight):
    _, floor, band = CHARACTERS[character]
    return max(0, 5 - math.floor((weight - floor) / band))


def save_problems(text):
    """Everything that makes the text no sound save of the game; empty when it is one."""
    assert SAVE_KEYS, "read_save_keys() first"
    sections, problems = parse_save(text)
    for section, keys in sections.items():
        rules = SAVE_KEYS.get(section)
        if rules is None:
            problems.append(f"[{section}] is no section of the save file")
            continue
        for key, value in keys.items():
            rule = rules.get(key)
            if rule is None:
                problems.append(f"[{section}] {key} is no key of the save file")
            elif (why := rule(value)) is not None:
                problems.append(f"[{section}] {key}={value:g} {why}")

    def value(section, key, default):
        return sections.get(section, {}).get(key, default)

    # Values the game writes together, in one store, must agree.
    for c, (start, _, _) in enumerate(CHARACTERS):
        weight = value("weight", str(c), start)
        state = value("state", f"char{c + 1}", 0)
        if state != body_state(c, weight):
            problems.append(f"character {c} weighs {weight:g} lbs, which is body state "
                            f"{body_state(c, weight)}, but [state] char{c + 1}={state:g}")
    use, left = value("powerbar", "use", 0), value("powerbar", "time", 0)
    if use == 0 and left != 0:
        problems.append(f"no power bar runs, but [powerbar] time={left:g}")
    if use == 1 and left <= 0:
        problems.append("a power bar runs with no time left")
    if value("energy", "filling", 0) == 0 and value("energy", "seconds", 0) != 0:
        problems.append("no refill runs, but [energy] seconds is not 0")
    # Between the hub's room and the mini-games' lies the loader's own, which is never a target.
    if value("loader", "goto", 1) == 2:
        problems.append("[loader] goto=2 is the loader's own room")
    return problems


def loaded_values(text):
    """What the first hub of a start shows of this save: the values a load keeps as they are."""
    sections, _ = parse_save(text)

    def value(section, key, default):
        return sections.get(section, {}).get(key, default)
    return {
        "coins": value("sec1", "coins", 0),
        "char2": value("sec1", "char2", 0),
        "char3": value("sec1", "char3", 0),
        "minigame_size": tuple(value("minigame_size", str(c), 1) for c in range(3)),
    }


def hub_line_values(line):
    """The same values from the monkey's `monkey hub:` line."""
    fields = dict(re.findall(r"(\w+)=(\S+)", line))
    return {
        "coins": float(fields["coins"]),
        "char2": float(fields["char2"]),
        "char3": float(fields["char3"]),
        "minigame_size": tuple(float(v) for v in fields["minigame_size"].split(",")),
    }


# ---------------------------------------------------------------- running the game

def asan_environment():
    env = dict(os.environ)
    # A report ends the run; leaks are reported at its end.
    env.setdefault("ASAN_OPTIONS", "abort_on_error=0:detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    return env


def monkey_command(binary, seed, frames, save_dir, resets=False):
    return [binary, "--headless", "--monkey", str(seed), "--frames", str(frames), "--now", NOW,
            "--save-dir", save_dir] + (["--monkey-resets"] if resets else [])


class MonkeyRun:
    """One monkey run in its own process and save folder, read as it goes."""

    def __init__(self, binary, seed, frames, work, stall_seconds):
        self.seed = seed
        self.save_dir = os.path.join(work, f"seed{seed}")
        os.makedirs(self.save_dir, exist_ok=True)
        with open(os.path.join(self.save_dir, "quillon.ini"), "w") as file:
            file.write(OPEN_SAVE)
        self.stderr_path = os.path.join(work, f"seed{seed}.stderr")
        self.stall_seconds = stall_seconds
        self.samples = []  # (frame, MiB, seconds since the start)
        self.rooms = []
        self.hangs = []
        self.summary = None
        self.last_frame = 0
        self.started = time.monotonic()
        self.last_news = self.started
        self.stalled = False
        self.stderr_text = ""
        with open(self.stderr_path, "w") as stderr:
            self.process = subprocess.Popen(monkey_command(binary, seed, frames, self.save_dir),
                                            stdout=subprocess.PIPE, stderr=stderr, text=True,
                                            env=asan_environment())
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            self.last_news = time.monotonic()
            if m := re.match(r"monkey frame=(\d+) room=\S+ memory_mib=(\d+)", line):
                self.last_frame = int(m.group(1))
                self.samples.append((int(m.group(1)), int(m.group(2)), self.last_news - self.started))
            elif m := re.match(r"monkey room=(\S+) frame=(\d+)", line):
                self.rooms.append(m.group(1))
            elif line.startswith("monkey hang:"):
                self.hangs.append(line.strip())
            elif line.startswith("monkey seed="):
                self.summary = dict(re.findall(r"(\w+)=(\S+)", line))

    def watch(self):
        """False once the process has ended; a run silent for too long is a hang and is ended."""
        if self.process.poll() is not None:
            return False
        if time.monotonic() - self.last_news > self.stall_seconds:
            self.stalled = True
            self.process.kill()
        return True

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)

    def finish(self):
        try:
            self.process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            self.stalled = True
            self.process.kill()
            self.process.wait()
        self.reader.join(timeout=10)
        with open(self.stderr_path, errors="replace") as file:
            self.stderr_text = file.read().strip()

    def findings(self, warm_frames):
        found = []
        status = self.process.returncode
        if self.stalled:
            found.append(f"seed {self.seed}: no frame for {self.stall_seconds:.0f} s after frame {self.last_frame}: hung")
        elif status not in (0, 1) or self.summary is None:
            found.append(f"seed {self.seed}: the run ended with status {status} after frame {self.last_frame}")
        found += [f"seed {self.seed}: {hang}" for hang in self.hangs]
        err = self.stderr_text
        if err:
            lines = err.splitlines()
            found.append(f"seed {self.seed}: standard error says:\n    " + "\n    ".join(lines[:40]) +
                         (f"\n    ... {len(lines) - 40} lines more" if len(lines) > 40 else ""))
        growth = memory_growth(self.samples, warm_frames)
        if growth:
            found.append(f"seed {self.seed}: {growth}")
        return found


def memory_growth(samples, warm_frames):
    """A finding when the memory of the last quarter of a run stands well above that
    of the first quarter after warming up; None otherwise or when the run is short."""
    warm = [s for s in samples if s[0] >= warm_frames]
    if len(warm) < 8:
        return None
    quarter = len(warm) // 4
    early = max(m for _, m, _ in warm[:quarter])
    late = max(m for _, m, _ in warm[-quarter:])
    if late > early * 1.10 + 16:
        return f"memory grew from {early} MiB (frames {warm[0][0]}-{warm[quarter - 1][0]}) to {late} MiB " \
               f"(frames {warm[-quarter][0]}-{warm[-1][0]})"
    return None


def memory_over_time(samples, points=6):
    if not samples:
        return "no samples"
    picks = sorted({round(i * (len(samples) - 1) / (points - 1)) for i in range(points)})
    return ", ".join(f"{samples[i][1]} MiB at frame {samples[i][0]}" for i in picks)


def monkey_soak(args):
    work = tempfile.mkdtemp(prefix="quillon-monkey-")
    seeds = iter(args.seeds) if args.seeds else iter(range(args.first_seed, 1 << 62))
    deadline = time.monotonic() + args.minutes * 60
    running, done = [], []
    out_of_seeds = False
    try:
        while running or not out_of_seeds:
            while not out_of_seeds and len(running) < args.jobs and time.monotonic() < deadline:
                seed = next(seeds, None)
                if seed is None:
                    out_of_seeds = True
                    break
                running.append(MonkeyRun(args.binary, seed, args.frames, work, args.stall_seconds))
            if time.monotonic() >= deadline:
                out_of_seeds = True
                for run in running:
                    run.stop()
            for run in list(running):
                if not run.watch():
                    run.finish()
                    running.remove(run)
                    done.append(run)
                    report_run(run)
            time.sleep(0.2)
    finally:
        for run in running:
            run.process.kill()
        shutil.rmtree(work, ignore_errors=True)

    findings = [f for run in done for f in run.findings(args.warm_frames)]
    frames = sum(int(run.summary["frames"]) if run.summary else run.last_frame for run in done)
    rooms = sorted({room for run in done for room in run.rooms})
    minigames = [r for r in rooms if r not in ("splash", "main", "loader")]
    # How many mini-games the game has, as its report says ("minigames=2/6").
    totals = [int(run.summary["minigames"].split("/")[1])
              for run in done if run.summary and "/" in run.summary.get("minigames", "")]
    total = max(totals, default=6)
    peak = max((m for run in done for _, m, _ in run.samples), default=0)
    print(f"monkey soak: {len(done)} runs, {frames} frames, rooms reached: {', '.join(rooms)} "
          f"({len(minigames)} of {total} mini-games), peak memory {peak} MiB, {len(findings)} findings")
    for finding in findings:
        print(f"FINDING {finding}")
    if args.require_rooms and len(minigames) < total:
        print("FINDING the monkey did not reach every mini-game room")
        return 1
    return 1 if findings else 0


def report_run(run):
    s = run.summary or {}
    print(f"seed {run.seed}: {s.get('frames', run.last_frame)} frames, "
          f"mini-games {s.get('minigames', '?')}, rooms {','.join(run.rooms)}, "
          f"longest frame {s.get('longest_frame_ms', '?')} ms, "
          f"memory {memory_over_time(run.samples)}", flush=True)


# ---------------------------------------------------------------- the kill test

def read_text(path):
    try:
        with open(path, "rb") as file:
            return file.read().decode("utf-8", errors="replace")
    except FileNotFoundError:
        return None


def kill_test(args):
    work = tempfile.mkdtemp(prefix="quillon-kill-")
    save_dir = os.path.join(work, "save")
    os.makedirs(save_dir)
    save_path = os.path.join(save_dir, "quillon.ini")
    with open(save_path, "w") as file:
        file.write(OPEN_SAVE)
    chooser = random.Random(args.seed)
    deadline = time.monotonic() + args.minutes * 60 if args.minutes else None
    failures = []
    kills = loads_checked = stores_seen = resets = 0
    rooms = set()
    previous = OPEN_SAVE
    frames = 0
    try:
        while (kills < args.kills) if deadline is None else (time.monotonic() < deadline or kills < args.kills):
            out_path = os.path.join(work, "out.txt")
            with open(out_path, "w") as out:
                process = subprocess.Popen(monkey_command(args.binary, chooser.randrange(1 << 30), 1 << 40, save_dir,
                                                          resets=True),
                                           stdout=out, stderr=subprocess.STDOUT, env=asan_environment())
                # Most kills are quick; one in four waits for a play to be under way.
                longest = args.longest if chooser.random() < 0.75 else args.longest_play
                time.sleep(chooser.uniform(args.shortest, longest))
                process.send_signal(signal.SIGKILL)
                process.wait()
            kills += 1
            if process.returncode != -signal.SIGKILL:
                failures.append(f"kill {kills}: the game ended by itself with status {process.returncode}")
            output = read_text(out_path) or ""
            rooms.update(re.findall(r"^monkey room=(\S+)", output, re.M))
            frames += max([int(f) for f in re.findall(r"^monkey frame=(\d+)", output, re.M)] or [0])
            hub = re.search(r"^monkey hub: .*$", output, re.M)
            if hub:
                loads_checked += 1
                if hub_line_values(hub.group(0)) != loaded_values(previous):
                    failures.append(f"kill {kills}: the start loaded {hub.group(0)!r} from a save holding "
                                    f"{loaded_values(previous)}")
            for line in output.splitlines():
                if not line.startswith("monkey "):
                    failures.append(f"kill {kills}: the game said {line!r}")
            text = read_text(save_path)
            if text is None:
                failures.append(f"kill {kills}: the save file is gone")
                text = ""
            problems = save_problems(text)
            if problems:
                failures.append(f"kill {kills}: the save is not sound:\n    " + "\n    ".join(problems) +
                                "\n  it reads:\n    " + text.replace("\n", "\n    "))
            if text != previous:
                stores_seen += 1
            previous = text
            # The monkey said yes to "Reset all progress?": the rooms it was given are
            # locked again, so the next start gets them back.
            if "[minigame_size]" not in text and not problems:
                resets += 1
                with open(save_path, "w") as file:
                    file.write(OPEN_SAVE)
                previous = OPEN_SAVE
            if len(failures) >= 5:
                break
        # A start that ends normally loads the last save and leaves no temporary file behind.
        last = subprocess.run(monkey_command(args.binary, 1, 900, save_dir), capture_output=True, text=True,
                              env=asan_environment(), timeout=300)
        hub = re.search(r"^monkey hub: .*$", last.stdout, re.M)
        if last.returncode != 0 or last.stderr.strip():
            failures.append(f"the last start ended with status {last.returncode}: {last.stderr.strip()[:2000]}")
        elif not hub or hub_line_values(hub.group(0)) != loaded_values(previous):
            failures.append(f"the last start did not load the save it found ({hub.group(0) if hub else 'no hub'})")
        leftovers = sorted(set(os.listdir(save_dir)) - {"quillon.ini", "videos.ini"})
        if leftovers:
            failures.append(f"the last start left {', '.join(leftovers)} in the save folder")
        if (problems := save_problems(read_text(save_path) or "")):
            failures.append("the save after the last start is not sound: " + "; ".join(problems))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"kill test: {kills} kills, {kills - len([f for f in failures if f.startswith('kill')])} survived, "
          f"{stores_seen} saves changed between kills, {loads_checked} next starts checked, {resets} resets, "
          f"{frames} frames played, rooms reached: {', '.join(sorted(rooms))}")
    for failure in failures:
        print(f"FINDING {failure}")
    return 1 if failures else 0


def check_files(args):
    bad = 0
    for path in args.files:
        problems = save_problems(read_text(path) or "")
        for problem in problems:
            print(f"{path}: {problem}")
        bad += bool(problems)
    return 1 if bad else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="mode", required=True)
    monkey = sub.add_parser("monkey")
    monkey.add_argument("--binary", required=True)
    monkey.add_argument("--minutes", type=float, required=True)
    monkey.add_argument("--seeds", type=lambda s: [int(x) for x in s.split(",")],
                        help="these seeds, each one run; otherwise seed after seed until the time is up")
    monkey.add_argument("--first-seed", type=int, default=1)
    monkey.add_argument("--frames", type=int, default=300000, help="the longest run of one seed")
    monkey.add_argument("--jobs", type=int, default=2)
    monkey.add_argument("--warm-frames", type=int, default=30000,
                        help="frames after which memory must stay flat")
    monkey.add_argument("--stall-seconds", type=float, default=120)
    monkey.add_argument("--require-rooms", action="store_true", help="a finding unless every mini-game is reached")
    kill = sub.add_parser("kill")
    kill.add_argument("--binary", required=True)
    kill.add_argument("--kills", type=int, default=100, help="at least this many kills")
    kill.add_argument("--minutes", type=float, default=0, help="and kills until this time is up")
    kill.add_argument("--seed", type=int, default=1)
    kill.add_argument("--shortest", type=float, default=0.05, help="seconds before the earliest kill")
    kill.add_argument("--longest", type=float, default=0.6, help="seconds before the latest of the quick kills")
    kill.add_argument("--longest-play", type=float, default=4, help="seconds before the latest of the others")
    check = sub.add_parser("check")
    check.add_argument("--binary", required=True)
    check.add_argument("files", nargs="+")
    args = parser.parse_args()
    read_save_keys(args.binary)
    if args.mode == "monkey":
        return monkey_soak(args)
    if args.mode == "kill":
        return kill_test(args)
    return check_files(args)


if __name__ == "__main__":
    sys.exit(main())
