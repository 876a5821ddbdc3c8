#!/usr/bin/env python3
"""Checks of the shipped recognition dictionary and of the script that makes it.

Usage: test_dictionary.py --vcb FILE --tool tools/make_dictionary.py --notice FILE [TestName...]
"""

import argparse
import bisect
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def load_tool():
    loader_info = importlib.util.spec_from_file_location("make_dictionary", ARGS.tool)
    module = importlib.util.module_from_spec(loader_info)
    loader_info.loader.exec_module(module)
    return module


def w(text):
    return text.encode("cp1251")


class WordRulesTest(unittest.TestCase):
    """The script keeps exactly the forms the recognition can look up."""

    @classmethod
    def setUpClass(cls):
        cls.tool = load_tool()

    def test_plausibility(self):
        cases = [
            ("кот", True), ("Кот", True), ("КОТ", True), ("кОТ", False), ("КОт", False),
            ("аа", False),  # а-а may not begin a word
            ("аэроионизация", True),
            ("неоиндустриальный", True), ("неоиаун", False),  # three vowels pass, four fail
            ("монстр", True), ("монстрвал", False),  # four consonants pass, five fail
            ("ьет", False), ("ъем", False),  # a sign letter first
            ("ый", False),  # passes the letter pass, fails on the first letter
            ("съел", True), ("аь", False),
            ("ёлка", True), ("Ёлка", True), ("ЁЛКА", True),
            ("мгц", False),  # no vowel
            ("abc", False), ("к2т", False),
        ]
        for word, expected in cases:
            with self.subTest(word=word):
                self.assertEqual(self.tool.is_plausible(w(word)), expected)

    def test_lookup_filter(self):
        cases = [
            ("кот", True), ("ёж", True),
            ("я", False),  # one letter is never a word
            ("зоообъединение", False),  # three equal letters in a row
            ("ССР", False),  # the entries are small letters only
            ("кот-ок", False), ("кoт", False),  # hyphen, Latin o
        ]
        for word, expected in cases:
            with self.subTest(word=word):
                self.assertEqual(self.tool.can_be_looked_up(w(word)), expected)

    def test_lower_casing(self):
        self.assertEqual(self.tool.lower_1251(w("ЁЛКА Кот ABz")), w("ёлка кот abz"))

    def test_make_entries(self):
        forms = ["Кот", "кот", "КОТ", "Ёж", "я", "Ўзбек", "съел", "ааа", "Ааа", "котёнок"]
        self.assertEqual(self.tool.make_entries(forms), [w("ёж"), w("кот"), w("котёнок"),
                                                         w("съел")])

    def test_comment_block_keeps_its_order_when_sorted(self):
        notice = ["second line comes first?", "", "A first", "b"] * 4
        block = self.tool.comment_block(notice)
        self.assertEqual(sorted(block), block)
        self.assertTrue(all(line.startswith(";") and line == line.rstrip() for line in block))


class DictionaryFileTest(unittest.TestCase):
    """The unpacked dictionary is in the form its loader expects."""

    @classmethod
    def setUpClass(cls):
        cls.tool = load_tool()
        with open(ARGS.vcb, "rb") as f:
            cls.data = f.read()
        cls.lines = cls.data.split(b"\n")
        cls.ends_with_line_feed = cls.lines[-1] == b""
        cls.lines = cls.lines[:-1]
        cls.comments = [line for line in cls.lines if line.startswith(b";")]
        cls.words = cls.lines[len(cls.comments):]

    def test_line_form(self):
        self.assertTrue(self.ends_with_line_feed, "the last line ends with a line feed")
        self.assertNotIn(b"\r", self.data)
        self.assertNotIn(b"\0", self.data)
        for line in self.lines:
            self.assertTrue(line, "no empty line")
            self.assertGreater(line[0], 0x20, "no line begins with a blank or control byte")

    def test_comments_lead_and_carry_the_notice(self):
        self.assertGreater(len(self.comments), 0)
        self.assertEqual(self.lines[:len(self.comments)], self.comments,
                         "comment lines only at the start")
        text = b"\n".join(self.comments).decode("cp1251")
        self.assertIn("MODIFIED VERSION", text)
        self.assertIn("Modified versions must be clearly marked as such.", text)
        self.assertIn("Alexander I. Lebedev", text)
        with open(ARGS.notice, encoding="utf-8") as f:
            notice = f.read().splitlines()
        self.assertEqual([line.decode("cp1251") for line in self.comments],
                         self.tool.comment_block(notice))

    def test_sorted_and_unique(self):
        # The loader sorts by the lower-case forms; the words are lower case already, so the
        # file is in that order when its lines strictly ascend by unsigned bytes.
        keys = [self.tool.lower_1251(line) for line in self.lines]
        bad = [i for i in range(1, len(keys)) if not keys[i - 1] < keys[i]]
        self.assertEqual(bad[:5], [], "lines strictly ascending")
        self.assertTrue(keys[len(self.comments):] == self.words, "words in lower case")

    def test_every_word_can_be_looked_up(self):
        small = set(range(0xE0, 0x100)) | {0xB8}
        bad = [line for line in self.words
               if not (len(line) >= 2 and set(line) <= small and self.tool.is_plausible(line)
                       and not re.search(rb"(.)\1\1", line))]
        self.assertEqual(bad[:5], [])
        self.assertGreater(len(self.words), 1000000)

    def test_loader_drops_exactly_the_comments(self):
        lines = sorted(self.lines, key=self.tool.lower_1251)
        while lines and not lines[0]:
            del lines[0]
        while len(lines) >= 2 and lines[0].startswith(b";"):
            del lines[0]
        self.assertEqual(lines, self.words)

    def test_known_words(self):
        for word in ["кот", "кота", "котёнок", "ёлка", "москва", "съел", "преобразование",
                     "словарь", "перекодировка"]:
            with self.subTest(word=word):
                i = bisect.bisect_left(self.words, w(word))
                self.assertTrue(i < len(self.words) and self.words[i] == w(word))
        for word in ["чп", "ссср", "мгц"]:
            with self.subTest(word=word):
                self.assertNotIn(w(word), self.words)


class RegenerationTest(unittest.TestCase):
    """The committed dictionary is what the script makes from the installed word list."""

    def test_same_bytes(self):
        tool = load_tool()
        needed = [tool.DEFAULT_DIC, tool.DEFAULT_AFF, tool.DEFAULT_COPYRIGHT]
        if not shutil.which("unmunch") or not all(os.path.isfile(p) for p in needed):
            self.skipTest("hunspell-ru or hunspell-tools not installed")
        with open(ARGS.vcb, "rb") as f:
            shipped = f.read()
        version = tool.package_version()
        if f"{tool.SOURCE_PACKAGE} {version})".encode() not in shipped:
            self.skipTest(f"installed {tool.SOURCE_PACKAGE} {version} is not the one it was "
                          "made from")
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "morvenkal.vcb")
            notice = os.path.join(tmp, "morvenkal.vcb.NOTICE")
            subprocess.run([sys.executable, ARGS.tool, "--output", out, "--notice", notice],
                           check=True)
            with open(out, "rb") as f:
                self.assertTrue(f.read() == shipped, "regenerated dictionary differs")
            with open(notice, "rb") as f, open(ARGS.notice, "rb") as g:
                self.assertEqual(f.read(), g.read())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--vcb", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--notice", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v"] + rest)
