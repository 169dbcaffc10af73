#!/usr/bin/env python3
"""The window sends a play to a real board, under a display of its own (run it in xvfb-run).

  window_board.py QUILLON QUILLON_BOARD WORK_DIR

It starts `quillon-board serve` on a SQLite file in WORK_DIR on a free loopback port and the
game in a window with `board_url` pointing there, says yes on the board's card, plays the
stepper to a new record with xdotool, and waits for the board to rank that play: the row the
board answers must be the player's, with the value the window's recording replays to.

The game's frames are read from its recording's check lines, so every step waits for frames,
not for time: a slow machine only makes it slower. Every wait has a deadline, and the
processes it started are ended whatever happens.
"""
import json
import os
import re
import socket
import stat
import subprocess
import sys
import time
import urllib.error
import urllib.request

# The first four mini-games at S open the stepper, the fifth (number 4).
STEPPER_SAVE = "[global_char0]\n0=4\n1=4\n2=4\n3=4\n"
STEPPER = 4
# Room pixels; the window shows the room at 640 x 960, one to one.
LEADERBOARD = (322, 52)
CARD_YES = (320 - 112, 480 + 178)
PANEL_CLOSE = (320 + 262, 480 - 416)
PLAY_BUTTON = (320, 752)
SELECTOR_BUTTON = (102, 772)
FORWARD_MINIGAME = (514, 449)
PLAY_MINIGAME = (305, 665)
LESSON_GOT_IT = (320, 770)
PEDALS = ((166, 860), (471, 860))
# The stepper's countdown and clock: 3 and 11 seconds of 30 frames, ended well within this.
PEDALLING_FRAMES = 420


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(what, test, seconds):
    deadline = time.monotonic() + seconds
    while True:
        found = test()
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not within {seconds} s")
        time.sleep(0.05)


def ask(url):
    try:
        with urllib.request.urlopen(url, timeout=5) as answer:
            return answer.status, json.loads(answer.read().decode())
    except urllib.error.HTTPError as error:
        return error.code, None
    except (OSError, ValueError):
        return 0, None


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except OSError:
        return ""


class Window:
    def __init__(self, game, recording):
        self.game = game
        self.recording = recording
        self.window = None

    def frame(self):
        """The last frame the recording holds a check line of (one every 30 frames)."""
        found = re.findall(r"^# check (\d+) ", read(self.recording), re.M)
        return int(found[-1]) if found else 0

    def alive(self):
        if self.game.poll() is not None:
            raise Failure(f"the game exited with {self.game.returncode}")
        return True

    def until_frame(self, frame):
        # Real time runs frames at 30 a second; a loaded machine gets far more than that.
        seconds = 30 + max(0, frame - self.frame()) / 30 * 4
        return wait_for(f"frame {frame}", lambda: self.alive() and self.frame() >= frame and self.frame(), seconds)

    def find(self):
        found = subprocess.run(["timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quillon$"],
                               capture_output=True, text=True)
        if found.returncode != 0 or not found.stdout.split():
            raise Failure("no Quillon window showed up")
        self.window = found.stdout.split()[0]

    def tap(self, point):
        x, y = point
        subprocess.run(["timeout", "10", "xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"],
                       check=True)
        return self.frame()


def play(quillon, board, work):
    port = free_port()
    origin = f"http://127.0.0.1:{port}"
    save = os.path.join(work, "save")
    os.makedirs(save)
    with open(os.path.join(save, "quillon.ini"), "w") as file:
        file.write(STEPPER_SAVE)
    settings = os.path.join(work, "settings.txt")
    with open(settings, "w") as file:
        file.write(f"board_url = {origin}/\n")
    recording = os.path.join(work, "window.txt")
    board_file = os.path.join(save, "board.txt")
    logs = {name: open(os.path.join(work, name + ".log"), "w") for name in ("server", "game")}
    started = []
    try:
        server = subprocess.Popen([board, "serve", "--db", os.path.join(work, "board.sqlite"), "--host", "127.0.0.1",
                                   "--port", str(port), "--log"], stdout=logs["server"], stderr=subprocess.STDOUT)
        started.append(server)
        wait_for("the board server's health", lambda: server.poll() is None and ask(origin + "/api/v1/health")[0] == 200,
                 30)

        game = subprocess.Popen([quillon, "--record", recording, "--save-dir", save, "--settings", settings],
                                stdout=logs["game"], stderr=subprocess.STDOUT)
        started.append(game)
        window = Window(game, recording)
        window.find()

        # The front screen, once the splash is over and its buttons have grown in: the board's
        # card on the panel's first open, and yes.
        window.until_frame(360)
        at = window.tap(LEADERBOARD)
        window.until_frame(at + 60)
        at = window.tap(CARD_YES)
        wait_for("yes in board.txt", lambda: re.search(r"^choice yes$", read(board_file), re.M), 10)
        player = wait_for("a board identity in board.txt",
                          lambda: re.search(r"^id (\S+)$", read(board_file), re.M), 30).group(1)
        # The card shrinks away before the panel under it takes a press.
        window.until_frame(at + 45)
        at = window.tap(PANEL_CLOSE)

        # The stats screen, the selector paged to the stepper, play, the lesson's got-it.
        window.until_frame(at + 45)
        at = window.tap(PLAY_BUTTON)
        window.until_frame(at + 90)
        at = window.tap(SELECTOR_BUTTON)
        window.until_frame(at + 60)
        for _ in range(4):
            at = window.tap(FORWARD_MINIGAME)
            window.until_frame(at + 30)
        at = window.tap(PLAY_MINIGAME)
        window.until_frame(at + 150)
        at = window.tap(LESSON_GOT_IT)
        # The pedals in turn, through the countdown and until the clock has run out.
        pressed = 0
        while window.alive() and window.frame() < at + PEDALLING_FRAMES:
            window.tap(PEDALS[pressed % 2])
            pressed += 1
            time.sleep(0.03)

        # The record the play set goes out from the window's worker thread.
        def ranked():
            status, answer = ask(f"{origin}/api/v1/boards/{STEPPER}?around={player}&limit=1")
            return status == 200 and answer.get("you") and answer
        answer = wait_for("the play on the board", ranked, 30)
        you = answer["you"]
        with urllib.request.urlopen(f"{origin}/api/v1/plays/{you['play']}", timeout=10) as stored:
            kept = stored.read()

        # The board's answer comes back to the game, which lets the play waiting in board.txt go.
        wait_for("board.txt without the play the board took",
                 lambda: "\nsecret " in read(board_file) and not re.search(r"^wait ", read(board_file), re.M), 30)

        game.terminate()
        try:
            status = game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not quit within 30 s of SIGTERM")
        if status != 0:
            raise Failure(f"the game quit with {status}")
    finally:
        for process in reversed(started):
            if process.poll() is None:
                process.kill()
                process.wait(timeout=10)
        for log in logs.values():
            log.close()
    return player, you, kept, pressed


def main():
    quillon, board, work = sys.argv[1:4]
    try:
        player, you, kept_text, pressed = play(quillon, board, work)
        # The play the board keeps replays in the game to the row the board ranked.
        kept = os.path.join(work, "kept.replay")
        with open(kept, "wb") as file:
            file.write(kept_text)
        replayed = subprocess.run(["timeout", "120", quillon, "--headless", "--input", kept, "--plays",
                                   os.path.join(work, "plays")], capture_output=True, text=True)
        plays = re.findall(r"^play=\d+ game=(\d) measure=(\w+) value=(\d+) grade=(\w)", replayed.stdout, re.M)
        if replayed.returncode != 0 or len(plays) != 1:
            raise Failure(f"the board's play replayed to {replayed.returncode}: {replayed.stdout} {replayed.stderr}")
        game, measure, value, grade = plays[0]
        if (int(game), measure) != (STEPPER, "score") or you["value"] != int(value) or you["grade"] != grade:
            raise Failure(f"the board ranked {you}, its play replays to {plays[0]}")
        if you["player"] != player or you["rank"] != 1 or int(value) <= 0:
            raise Failure(f"the board's row {you} is not player {player}'s first place")

        # The window's whole recording replays headless, the board's answers given back from its lines.
        recorded = os.path.join(work, "window.txt")
        if not re.search(r"^\d+ board answer ", read(recorded), re.M):
            raise Failure("the window's recording holds no board answer")
        whole = subprocess.run(["timeout", "120", quillon, "--headless", "--input", recorded], capture_output=True,
                               text=True)
        ended = re.search(r"^room=\S+ frame=(\d+)", whole.stdout, re.M)
        if whole.returncode != 0 or not ended or int(ended.group(1)) < Window(None, recorded).frame():
            raise Failure(f"the window's recording replays headless to {whole.returncode}: "
                          f"{whole.stdout.strip()} {whole.stderr.strip()}")

        board_file = os.path.join(work, "save", "board.txt")
        text = read(board_file)
        secret = re.search(r"^secret (\S+)$", text, re.M)
        if not secret:
            raise Failure("board.txt keeps no secret")
        if stat.S_IMODE(os.stat(board_file).st_mode) != 0o600:
            raise Failure(f"board.txt has mode {oct(stat.S_IMODE(os.stat(board_file).st_mode))}")
        for name in ("window.txt", "game.log", "server.log"):
            if secret.group(1) in read(os.path.join(work, name)):
                raise Failure(f"the secret is in {name}")
        sent = re.findall(r"POST /api/v1/plays\b.*", read(os.path.join(work, "server.log")))
        print(f"window board: {pressed} pedal taps, {value} points sent from the window, rank {you['rank']} "
              f"on the board ({len(sent)} play sent); its recording replays headless to frame {ended.group(1)}")
    except Failure as failure:
        print(f"window board: {failure}", file=sys.stderr)
        for name in ("game.log", "server.log"):
            print(f"--- {name}\n{read(os.path.join(work, name))[-3000:]}", file=sys.stderr)
        print(f"--- the window's recording reached frame {Window(None, os.path.join(work, 'window.txt')).frame()}",
              file=sys.stderr)
        print(f"--- board.txt without its secret:\n"
              f"{re.sub(r'(?m)^secret .*$', 'secret ...', read(os.path.join(work, 'save', 'board.txt')))[:600]}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
