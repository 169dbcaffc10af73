#!/usr/bin/env python3
"""The kill test's save check: sound saves pass, and every way a save can be torn
or hold what the game never writes is caught.
The keys and their ranges come from the game: save_check_test.py <scripts folder> <quillon binary>"""
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import soak  # noqa: E402

soak.read_save_keys(sys.argv.pop(1))

SOUND = """[sec1]
coins=1250
energy=0
char2=1

[weight]
0=258
1=400

[state]
char1=1

[energy]
filling=1
seconds=299.5
date=20445.51

[powerbar]
use=1
time=180

[daily]
day=4
time=20445.5
hours=23
minutes=59
seconds=59

[best_time_milliseconds]
2=30
"""


class SaveCheck(unittest.TestCase):
    def test_sound_saves_pass(self):
        for name, text in [("a played game", SOUND), ("a new game", ""),
                           ("a weight at the floor", "[weight]\n0=110\n[state]\nchar1=5\n"),
                           ("a catch-up's count", "[energy]\nfilling=1\nseconds=479\n"),
                           ("catch-ups added up under a power bar", "[energy]\nfilling=1\nseconds=655.5\n"),
                           ("a VIP pass past six", "[minigame_size]\n1=9\n")]:
            self.assertEqual(soak.save_problems(text), [], name)

    def test_what_the_game_never_writes_is_caught(self):
        cases = [
            ("cut off in a line", SOUND[:SOUND.index("date=") + 7], "cut off"),
            ("cut off after a heading", "[sec1]\ncoins=5\n[ener", "no key=value"),
            ("a key outside a section", "coins=5\n", "no key=value"),
            ("a key twice", "[sec1]\ncoins=5\ncoins=6\n", "again"),
            ("a section twice", "[sec1]\ncoins=5\n[sec1]\nenergy=2\n", "again"),
            ("not a number", "[sec1]\ncoins=lots\n", "not a number"),
            ("not finite", "[sec1]\ncoins=inf\n", "not a finite"),
            ("an unknown section", "[cheats]\ncoins=5\n", "no section"),
            ("an unknown key", "[sec1]\ngems=5\n", "no key"),
            ("energy above 6", "[sec1]\nenergy=7\n", "above 6"),
            ("negative coins", "[sec1]\ncoins=-1\n", "below 0"),
            ("half a coin", "[sec1]\ncoins=2.5\n", "whole"),
            ("a grade above S", "[global_char1]\n3=5\n", "above 4"),
            ("a weight below the floor", "[weight]\n2=149\n", "below 150"),
            ("a body state that is not the weight's", "[weight]\n0=141\n[state]\nchar1=4\n", "body state 5"),
            ("a stored gift day past the last", "[daily]\nday=5\n", "above 4"),
            ("a minute of 60", "[daily]\nminutes=60\n", "above 59"),
            ("a frame count past 30", "[best_time_milliseconds]\n0=31\n", "above 30"),
            ("a power bar time without the power bar", "[powerbar]\ntime=12\n", "no power bar runs"),
            ("a power bar with no time", "[powerbar]\nuse=1\n", "no time left"),
            ("a refill count without a refill", "[energy]\nseconds=12\n", "no refill runs"),
            ("a count below nothing", "[energy]\nfilling=1\nseconds=-1\n", "below 0"),
            ("a loader room that does not exist", "[loader]\ngoto=9\n", "above 8"),
            ("the loader's own room", "[loader]\ngoto=2\n", "loader's own"),
            ("an ace streak of three", "[ace]\nrow=3\n", "above 2"),
        ]
        for name, text, said in cases:
            problems = soak.save_problems(text)
            self.assertTrue(any(said in p for p in problems), f"{name}: {problems}")

    def test_the_next_start_is_held_against_what_the_file_holds(self):
        line = "monkey hub: coins=1250 char2=1 char3=0 minigame_size=1,1,1"
        self.assertEqual(soak.hub_line_values(line), soak.loaded_values(SOUND))
        self.assertNotEqual(soak.hub_line_values(line.replace("1250", "1249")), soak.loaded_values(SOUND))
        self.assertEqual(soak.loaded_values(""), soak.hub_line_values(
            "monkey hub: coins=0 char2=0 char3=0 minigame_size=1,1,1"))

    def test_memory_that_keeps_growing_is_a_finding(self):
        flat = [(f * 1000, 500 + (f % 3), f) for f in range(40, 300)]
        growing = [(f * 1000, 400 + f, f) for f in range(40, 300)]
        self.assertIsNone(soak.memory_growth(flat, 30000))
        self.assertIn("memory grew", soak.memory_growth(growing, 30000))


if __name__ == "__main__":
    unittest.main(verbosity=1)
