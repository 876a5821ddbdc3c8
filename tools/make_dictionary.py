#!/usr/bin/env python3
"""Makes the recognition dictionary morvenkal.vcb from Debian's Russian hunspell dictionary.

The word list is the one of the Debian package hunspell-ru (ru_RU.dic and ru_RU.aff), expanded
to all its word forms with unmunch from hunspell-tools. The result is a Windows-1251 text file:
leading comment lines (";" in the first column) carrying the word list's licence notice and the
statement that this is a modified version, then one lower-case word a line, sorted by unsigned
bytes, without duplicates. A notice file with the same licence text is written beside it.

Only forms that the recognition can ever look up are kept: it looks up words of two or more
Cyrillic letters, with no letter three times in a row, that pass its plausibility rules (vowel
and consonant runs, sign letters, first letter, letter pairs). Every other form would only make
the file bigger and the search slower.

Usage:
    tools/make_dictionary.py [--dic FILE] [--aff FILE] [--copyright FILE]
                             [--output data/morvenkal.vcb.xz] [--notice data/morvenkal.vcb.NOTICE]

An output name ending in ".xz" is written xz-compressed; "-" writes the plain file to stdout.
"""

import argparse
import lzma
import os
import subprocess
import sys
import tempfile

DEFAULT_DIC = "/usr/share/hunspell/ru_RU.dic"
DEFAULT_AFF = "/usr/share/hunspell/ru_RU.aff"
DEFAULT_COPYRIGHT = "/usr/share/doc/hunspell-ru/copyright"
SOURCE_PACKAGE = "hunspell-ru"
COPYRIGHT_STANZA = "Files: dictionaries/ru_RU/*"

# ---------------------------------------------------------------------------------------------
# The recognition's word rules, on Windows-1251 bytes.

VOWELS = frozenset(
    b"\xc0\xc5\xc8\xce\xd3\xdb\xdd\xde\xdf\xa8"  # А Е И О У Ы Э Ю Я Ё
    b"\xe0\xe5\xe8\xee\xf3\xfb\xfd\xfe\xff\xb8"  # а е и о у ы э ю я ё
)
SIGNS = frozenset(b"\xda\xdc\xfa\xfc")  # Ъ Ь ъ ь
CONSONANTS = frozenset(c for c in range(0xC1, 0x100) if c not in VOWELS and c not in SIGNS)

# Bit j of a mask stands for the small letter 0xE0 + j; a word may not begin with ъ, ы or ь.
FIRST_LETTER_MASK = 0xE3FFFFFF

# Row i: the letters allowed after the small letter 0xE0 + i, at the start of a word (first
# column) and further on (second column).
PAIR_ROWS = (
    (0x207FFFDE, 0xE3FFFFFF), (0xD80949B1, 0xDF2FFDB3), (0x9DEFFDFF, 0x9FEFFDFF),  # а б в
    (0xC0097935, 0xC08B7D35), (0xD80979E5, 0xDDEFFDFF), (0x4333BEFE, 0xC3FFFFFF),  # г д е
    (0x4009717F, 0x40897D7F), (0xC809793D, 0xDCC97D7F), (0x432FFCFE, 0xC3F7FFFF),  # ж з и
    (0x00004020, 0x01867C3C), (0x700F6925, 0x714F7DFF), (0xD808416B, 0xD88E7D7D),  # й к л
    (0xEBAB69A9, 0xFBABFDAF), (0xE8094121, 0xFBFF65BF), (0x83F7BEDF, 0xE3FFFFFF),  # м н о
    (0xF9AF6921, 0xF9AFED29), (0xF80C4175, 0xF9FFFDFF), (0xEDFFFDFF, 0xFDFFFDFF),  # п р с
    (0xDA0BDD25, 0xDA9FFDFF), (0xC3F7BEFE, 0xC3F7BEFF), (0x080D4921, 0x081D5921),  # т у ф
    (0x00097925, 0x202F7D35), (0x08084125, 0x08485525), (0x100D5925, 0x118D7D25),  # х ц ч
    (0x100DFD25, 0x500DFD25), (0x00080121, 0x10082121), (0x00000000, 0x80000020),  # ш щ ъ
    (0x00000000, 0x81AFBFFE), (0x00000000, 0xC1D634BE), (0x0137FEDE, 0x0137FEDE),  # ы ь э
    (0x0097B4DE, 0x4297B4DE), (0x03A7BF9E, 0xC3EFBFFE),  # ю я
)
INITIAL_PAIRS = tuple(row[0] for row in PAIR_ROWS)
GENERAL_PAIRS = tuple(row[1] for row in PAIR_ROWS)


def normalize_letter(c):
    """Ё and ё fold into е, capitals into small letters; every other byte stays."""
    if c in (0xA8, 0xB8):
        return 0xE5
    if 0xC0 <= c <= 0xDF:
        return c + 0x20
    return c


def letter_case(c):
    """2 for a capital, 1 for a small letter, 0 for anything else."""
    if 0xC0 <= c <= 0xDF or c == 0xA8:
        return 2
    if 0xE0 <= c <= 0xFF or c == 0xB8:
        return 1
    return 0


def has_triple_run(word):
    return any(word[i] == word[i + 1] == word[i + 2] for i in range(len(word) - 2))


def is_extracted_word(word):
    """Whether word extraction keeps this run of bytes as a word."""
    return len(word) >= 2 and all(c >= 0x80 for c in word) and not has_triple_run(word)


def is_plausible(word):
    """The recognition's plausibility rules for one decoded word (bytes, no blank)."""
    vowels = consonants = 0
    has_vowel = False
    for c in word:
        if c in VOWELS:
            has_vowel = True
            consonants = 0
            vowels += 1
            if vowels > 3:
                return False
        elif c in CONSONANTS:
            vowels = 0
            consonants += 1
            if consonants > 4:
                return False
        elif c in SIGNS:
            if consonants == 0:
                return False
        else:
            return False
    if not has_vowel:
        return False
    c1 = letter_case(word[0])
    c2 = letter_case(word[1]) if len(word) > 1 else 0
    if c2 > c1 or any(letter_case(c) != c2 for c in word[2:]):
        return False
    letters = [normalize_letter(c) - 0xE0 for c in word]
    if not FIRST_LETTER_MASK >> letters[0] & 1:
        return False
    if len(letters) > 1 and not INITIAL_PAIRS[letters[0]] >> letters[1] & 1:
        return False
    for a, b in zip(letters[1:], letters[2:]):
        if not GENERAL_PAIRS[a] >> b & 1:
            return False
    return True


def lower_1251(data):
    """Windows-1251 lower-casing of the dictionary lines: A..Z, А..Я and Ё."""
    return data.translate(LOWER_1251)


LOWER_1251 = bytes(
    c + 0x20 if 0x41 <= c <= 0x5A or 0xC0 <= c <= 0xDF else 0xB8 if c == 0xA8 else c
    for c in range(256)
)
SMALL_LETTERS = frozenset(range(0xE0, 0x100)) | {0xB8}


def can_be_looked_up(entry):
    """Whether a lower-case entry can ever match a word the recognition looks up.

    Only words made of bytes of 0x80 and above are looked up, so an entry must be small Russian
    letters only; a looked-up word in any of its case forms is plausible exactly when its small
    form is, and the capital Ё of a word never matches the small ё of an entry."""
    return all(c in SMALL_LETTERS for c in entry) and is_extracted_word(entry) and \
        is_plausible(entry)


# ---------------------------------------------------------------------------------------------
# The word list.


def hunspell_encoding(aff_path):
    """The Python codec for the SET line of a hunspell affix file."""
    with open(aff_path, "rb") as f:
        for raw in f:
            parts = raw.split()
            if len(parts) >= 2 and parts[0] == b"SET":
                name = parts[1].decode("ascii").lower()
                aliases = {"microsoft-cp1251": "cp1251", "koi8-r": "koi8_r", "koi8-u": "koi8_u"}
                return aliases.get(name, name)
    return "iso8859_1"  # hunspell's own default


def expand_forms(dic_path, aff_path):
    """All word forms of the hunspell dictionary, as text."""
    encoding = hunspell_encoding(aff_path)
    result = subprocess.run(["unmunch", dic_path, aff_path], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, check=True)
    text = result.stdout.decode(encoding, errors="replace")
    return [line.strip() for line in text.splitlines()]


def make_entries(forms):
    """The sorted, unique, lower-case Windows-1251 entries that can be looked up."""
    entries = set()
    for form in forms:
        try:
            raw = form.encode("cp1251")
        except UnicodeEncodeError:
            continue  # a character Windows-1251 has no code for
        entry = lower_1251(raw)
        if can_be_looked_up(entry):
            entries.add(entry)
    return sorted(entries)


def package_version():
    try:
        result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", SOURCE_PACKAGE],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True)
        return result.stdout.decode("ascii", errors="replace").strip() or "unknown"
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def licence_text(copyright_path):
    """The copyright and licence of the Russian word list from the Debian copyright file."""
    with open(copyright_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index(COPYRIGHT_STANZA)
    except ValueError:
        sys.exit(f"make_dictionary: no '{COPYRIGHT_STANZA}' stanza in {copyright_path}")
    out = []
    for line in lines[start + 1:]:
        if not line.strip():
            break
        if line.startswith("Copyright:"):
            out.append("Copyright (c) " + line[len("Copyright:"):].strip())
        elif line.startswith("License:"):
            continue
        else:
            text = line.strip()
            out.append("" if text == "." else text)
    return out


def notice_lines(version, copyright_path):
    return [
        "Morvenkal recognition dictionary (morvenkal.vcb): Russian word forms, Windows-1251,",
        "one lower-case word a line, sorted by bytes.",
        "",
        "This is a MODIFIED VERSION of the Russian spelling dictionary for hunspell",
        f"(ru_RU.dic and ru_RU.aff of the Debian package {SOURCE_PACKAGE} {version}).",
        "Changes made by tools/make_dictionary.py of Morvenkal: the dictionary was expanded to",
        "its word forms with unmunch, converted to Windows-1251 and lower-cased; forms that the",
        "recognition never looks up were removed; the rest was sorted and duplicates removed.",
        "The original word list is available from the Debian package hunspell-ru and from the",
        "LibreOffice dictionaries.",
        "",
        "The original word list carries this copyright notice and licence:",
        "",
    ] + licence_text(copyright_path)


def comment_block(notice):
    """The notice as comment lines that keep the whole file in byte order.

    The dictionary's loader sorts the lines before it drops the leading comments; numbering
    them keeps their order and keeps an already sorted file sorted."""
    width = len(str(len(notice)))
    return [f";{i:0{width}d} {text}".rstrip() for i, text in enumerate(notice, 1)]


def build(dic_path, aff_path, copyright_path):
    """The dictionary file's bytes, the notice text and the number of word entries."""
    notice = notice_lines(package_version(), copyright_path)
    entries = make_entries(expand_forms(dic_path, aff_path))
    comments = [line.encode("cp1251", errors="replace") for line in comment_block(notice)]
    data = b"".join(line + b"\n" for line in comments + entries)
    return data, "\n".join(notice) + "\n", len(entries)


def write_atomically(path, data):
    directory = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=directory, prefix=".tmp-", suffix=os.path.basename(path))
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--dic", default=DEFAULT_DIC)
    parser.add_argument("--aff", default=DEFAULT_AFF)
    parser.add_argument("--copyright", default=DEFAULT_COPYRIGHT)
    here = os.path.dirname(os.path.abspath(__file__))
    data_dir = os.path.join(os.path.dirname(here), "data")
    parser.add_argument("--output", default=os.path.join(data_dir, "morvenkal.vcb.xz"))
    parser.add_argument("--notice", default=os.path.join(data_dir, "morvenkal.vcb.NOTICE"))
    args = parser.parse_args()

    for path in (args.dic, args.aff, args.copyright):
        if not os.path.isfile(path):
            sys.exit(f"make_dictionary: {path} not found (install hunspell-ru and hunspell-tools)")
    data, notice, count = build(args.dic, args.aff, args.copyright)
    if args.output == "-":
        sys.stdout.buffer.write(data)
    else:
        if args.output.endswith(".xz"):
            data = lzma.compress(data, format=lzma.FORMAT_XZ, preset=9)
        write_atomically(args.output, data)
    if args.notice:
        write_atomically(args.notice, notice.encode("utf-8"))
    print(f"make_dictionary: {count} word forms", file=sys.stderr)


if __name__ == "__main__":
    main()
