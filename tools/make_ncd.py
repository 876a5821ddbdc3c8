#!/usr/bin/env python3
"""Makes data/morvenkal.ncd, the encodings file that ships with the program.

Each encoding's codes 0x80..0xFF are taken from Python's codecs and named through the character
bank, whose code points are read from src/encodings/char_bank.cpp so that there is one bank. A code
that the code page leaves undefined, or whose character the bank lacks, is "??"; nothing is folded
onto a look-alike.

Usage: make_ncd.py [--check] [OUTPUT]
"""
import re
import sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from generated_file import write_or_check  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent

# (display name, short name, Detect, Button, Editable, Python codec)
ENCODINGS = [
    ("Windows-1251", "WIN", 1, 1, 0, "cp1251"),
    ("KOI8-R", "KOI", 1, 1, 1, "koi8_r"),
    ("DOS (CP866)", "DOS", 1, 1, 1, "cp866"),
    ("ISO 8859-5", "ISO", 1, 1, 1, "iso8859_5"),
    ("Mac OS Cyrillic", "MAC", 1, 1, 1, "mac_cyrillic"),
    ("KOI8-U", "KOIU", 0, 0, 1, "koi8_u"),
    ("DOS (CP855)", "855", 0, 0, 1, "cp855"),
    ("DOS (CP1125)", "1125", 0, 0, 1, "cp1125"),
]

HEADER = [";  Файл с описанием кодировок.", ";  Желательно не исправлять вручную.", ""]


def read_bank():
    source = (ROOT / "src/encodings/char_bank.cpp").read_text(encoding="utf-8")
    body = re.search(r"kCharBank\[256\]\s*=\s*\{(.*?)\};", source, re.S).group(1)
    bank = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]+)", body)]
    assert len(bank) == 256 and len(set(bank)) == 256
    return {chr(cp): index for index, cp in enumerate(bank)}


def table(codec, bank):
    cells = []
    for code in range(0x80, 0x100):
        try:
            ch = bytes([code]).decode(codec)
        except UnicodeDecodeError:
            ch = None
        cells.append("%02X" % bank[ch] if ch in bank else "??")
    return "".join(cells)


def render():
    bank = read_bank()
    lines = list(HEADER)
    for name, short, detect, button, editable, codec in ENCODINGS:
        cells = table(codec, bank)
        lines += [":" + name, "", " %d%d%d%s" % (detect, button, editable, short)]
        lines += [" " + cells[i:i + 64] for i in range(0, 256, 64)]
        lines.append("")
    return "".join(line + "\r\n" for line in lines).encode("cp1251")


def main(argv):
    return write_or_check(argv, ROOT / "data/morvenkal.ncd", render)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
