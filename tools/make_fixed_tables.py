#!/usr/bin/env python3
"""Makes src/encodings/fixed_tables_data.cpp: the 26 fixed step tables between the Cyrillic code
pages (Windows-1251, KOI8-R, CP866, ISO 8859-5, Mac OS Cyrillic) and the Western ones
(Windows-1252, CP850, Mac OS Roman).

The letters come from Python's code-page charts; the other codes follow the program's own rules
below, which differ from the charts on purpose in a few places (Ё/ё at 0xA0/0xF0 on the ISO side,
the non-Windows pairs going through Windows-1251, the literal Mac Roman tables).

Usage: make_fixed_tables.py [--check] [OUTPUT]
"""
import sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from generated_file import write_or_check  # noqa: E402

NAMES = [
    "Win—>Koi", "Win—>Dos", "Win—>Iso", "Win—>Mac", "Koi—>Win", "Koi—>Dos", "Koi—>Iso",
    "Koi—>Mac", "Dos—>Win", "Dos—>Koi", "Dos—>Iso", "Dos—>Mac", "Iso—>Win", "Iso—>Koi",
    "Iso—>Dos", "Iso—>Mac", "Mac—>Win", "Mac—>Koi", "Mac—>Dos", "Mac—>Iso", "1252—>437",
    "437—>1252", "1000—>1252", "1252—>1000", "1000—>437", "437—>1000",
]

CODECS = {"Win": "cp1251", "Koi": "koi8_r", "Dos": "cp866", "Iso": "iso8859_5", "Mac": "mac_cyrillic"}

# The 66 Russian letters: А..я, Ё, ё.
LETTERS = [chr(c) for c in range(0x410, 0x450)] + ["\u0401", "\u0451"]


def letter_code(page, ch):
    if page == "Iso" and ch == "\u0401":
        return 0xA0
    if page == "Iso" and ch == "\u0451":
        return 0xF0
    return ch.encode(CODECS[page])[0]


def letter_map(src, dst):
    return {letter_code(src, ch): letter_code(dst, ch) for ch in LETTERS}


def from_rules(src, dst, other):
    """Letters by the charts, every other code by other(code)."""
    letters = letter_map(src, dst)
    return [letters[c] if c in letters else other(c) for c in range(0x80, 0x100)]


def with_exceptions(rule, exceptions):
    return lambda c: exceptions.get(c, rule(c))


def chart(src, dst):
    """Code to code through the published charts; None when the target lacks the character."""
    def rule(c):
        try:
            return bytes([c]).decode(CODECS[src]).encode(CODECS[dst])[0]
        except UnicodeError:
            return None
    return rule


WIN_KOI_EXCEPTIONS = {0x9B: 0xB5, 0xA3: 0xB0, 0xB0: 0xA8, 0xB1: 0xB8, 0xB3: 0xB1, 0xB5: 0x9B,
                      0xB9: 0xBC, 0xBC: 0xB9}
# In a step into KOI8-R from another non-Windows page these codes stay as they are.
WIN_KOI_KEPT_THROUGH = (0x9B, 0xA3, 0xB1, 0xB5, 0xBC)


def to_windows_tables():
    t = {}
    t["Win", "Koi"] = from_rules("Win", "Koi", with_exceptions(lambda c: c, WIN_KOI_EXCEPTIONS))
    t["Koi", "Win"] = from_rules("Koi", "Win", with_exceptions(
        lambda c: c, {0xA8: 0xB0, 0xB1: 0xB3, 0xBC: 0xB9}))
    t["Win", "Dos"] = from_rules("Win", "Dos", with_exceptions(
        lambda c: c + 0x30 if c < 0xB0 else c + 0x40,
        {0xB0: 0xD8, 0xB1: 0xF8, 0xB9: 0xFC, 0xBC: 0xF9}))
    t["Win", "Iso"] = from_rules("Win", "Iso", with_exceptions(
        lambda c: c if c < 0xB0 else c + 0x40, {0xA0: 0xA8, 0xB0: 0xF8, 0xBF: 0xDF}))
    t["Iso", "Win"] = from_rules("Iso", "Win", with_exceptions(
        lambda c: c if c < 0xB0 else c - 0x40, {0xA8: 0xA0, 0xF8: 0xB0}))
    t["Win", "Mac"] = from_rules("Win", "Mac", with_exceptions(chart("Win", "Mac"), {
        0x82: 0xA2, 0x87: 0xA3, 0x88: 0xAD, 0x89: 0xB0, 0x8B: 0xB2, 0x98: 0xB3, 0x9B: 0xB4,
        0xA4: 0xFF, 0xA5: 0xC3, 0xA6: 0xC4, 0xAD: 0xC5, 0xB3: 0xB6, 0xB4: 0xC6, 0xB7: 0xCF,
        0xBE: 0xD6}))
    t["Mac", "Win"] = from_rules("Mac", "Win", with_exceptions(chart("Mac", "Win"), {
        0xA2: 0x96, 0xA3: 0x87, 0xAD: 0x88, 0xB0: 0x89, 0xB2: 0x8B, 0xB3: 0x98, 0xB4: 0x9B,
        0xB6: 0xB3, 0xC3: 0xA5, 0xC4: 0xA6, 0xC5: 0xAD, 0xC6: 0xB4, 0xCF: 0xB7, 0xD6: 0xBE,
        0xFF: 0xA4}))
    assert sorted(t["Win", "Dos"]) == list(range(0x80, 0x100))
    dos_win = [0] * 128
    for i, v in enumerate(t["Win", "Dos"]):
        dos_win[v - 0x80] = 0x80 + i
    t["Dos", "Win"] = dos_win
    for key, table in t.items():
        assert all(v is not None for v in table), key
    return t


def through_windows(t, src, dst):
    first = t[src, "Win"]
    second = list(t["Win", dst])
    if dst == "Koi":
        for c in WIN_KOI_KEPT_THROUGH:
            second[c - 0x80] = c
    return [second[first[i] - 0x80] for i in range(128)]


def western_tables():
    # The codes CP850 has left over once 0xA0..0xFF of Windows-1252 are placed, in order.
    free = [0x9F, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB9, 0xBA, 0xBB, 0xBC, 0xBF, 0xC0, 0xC1, 0xC2,
            0xC3, 0xC4, 0xC5, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xD5, 0xD9, 0xDA, 0xDB,
            0xDC, 0xDF, 0xF2, 0xFE]
    to850 = free + [bytes([c]).decode("cp1252").encode("cp850")[0] for c in range(0xA0, 0x100)]
    assert sorted(to850) == list(range(0x80, 0x100))
    from850 = [0] * 128
    for i, v in enumerate(to850):
        from850[v - 0x80] = 0x80 + i
    return to850, from850


def literal(rows):
    values = [int(x, 16) for x in rows.split()]
    assert len(values) == 128
    return values


MAC_ROMAN_TO_1252 = literal("""
C4 C5 C7 C9 D1 D6 DC E1 E0 E2 E4 E3 E5 E7 E9 E8
EA EB ED EC EE EF F1 F3 F2 F4 F6 F5 FA F9 FB FC
86 80 A2 A3 A7 95 B6 E9 AE A9 99 B4 A8 81 C6 D8
87 B1 8A 8D A5 B5 8E 8F 90 9A 9D AA BA 9E E6 F8
BF A1 AC A6 83 AD B2 AB BB 85 A0 C0 C3 D5 8C 9C
96 97 93 94 91 92 F7 B3 FF 9F B9 A4 8B 9B BC FE
FD B7 82 84 89 C2 CA C1 CB C8 CD CE CF CC D3 D4
BD D2 DA DB D9 BE 88 98 AF D0 D7 B0 B8 DD DE DF
""")
W1252_TO_MAC_ROMAN = literal("""
A1 AD E2 C4 E3 C9 A0 B0 F6 E4 B2 DC CE B3 B6 B7
B8 D4 D5 D2 D3 A5 D0 D1 F7 AA B9 DD CF BA BD D9
CA C1 A2 A3 DB B4 C3 A4 AC A9 BB C7 C2 C5 A8 F8
FB B1 C6 D7 AB B5 A6 E1 FC DA BC C8 DE F0 F5 C0
CB E7 E5 CC 80 81 AE 82 E9 83 E6 E8 ED EA EB EC
F9 84 F1 EE EF CD 85 FA AF F4 F2 F3 86 FD FE FF
88 87 89 8B 8A 8C BE 8D 8F A7 90 91 93 92 94 95
F0 96 98 97 99 9B 9A D6 BF 9D 9C 9E 9F E0 DF D8
""")
MAC_ROMAN_TO_850 = literal("""
8E 8F 80 90 A5 99 9A A0 85 83 84 96 86 87 82 8A
88 89 A1 8D 8C 8B A4 A2 95 93 94 97 A3 C9 C8 81
98 F8 9B 9C 9E F9 9F E1 A9 AB AC B0 B1 B2 92 B3
B4 F1 F3 F2 9D E6 B7 E4 B8 B9 BA A6 A7 BB 91 BC
A8 AD AA FB BD F7 BE AE AF BF FF C0 C1 C2 C3 C5
C6 C7 C4 CF D0 D1 F6 D5 D9 DB DD DF E5 E8 ED E7
EC FA C9 CA CB B6 D2 B5 D3 D4 D6 D7 D8 DE E0 E2
CC E3 E9 EA EB EF CD CE EE F0 F4 DA F7 F5 DC FC
""")
CP850_TO_MAC_ROMAN = literal("""
82 9F 8E 89 8A 88 8C 8D 90 91 8F 95 94 93 80 81
83 BE AE 99 9A 98 8B 9B A0 85 86 A2 A3 B4 A4 A6
87 92 97 9C 96 84 BB BC C0 A8 C2 A9 AA C1 C7 C8
AB AC AD AF B0 E7 E5 B6 B8 B9 BA BD BF C4 C6 C9
CB CC CD CE D2 CF D0 D1 9E E2 E3 E4 F0 F6 F7 D3
D4 D5 E6 E8 E9 D7 EA EB EC D8 FB D9 FE DA ED DB
EE A7 EF F1 B7 DC B5 DF DD F2 F3 F4 E0 DE F8 F5
F9 B1 B3 B2 FA FD D6 FC A1 A5 E1 C3 FF FD FE CA
""")


def build():
    t = to_windows_tables()
    pages = ["Koi", "Dos", "Iso", "Mac"]
    for src in pages:
        for dst in pages:
            if src != dst:
                t[src, dst] = through_windows(t, src, dst)
    to850, from850 = western_tables()
    t["1252", "437"] = to850
    t["437", "1252"] = from850
    t["1000", "1252"] = MAC_ROMAN_TO_1252
    t["1252", "1000"] = W1252_TO_MAC_ROMAN
    t["1000", "437"] = MAC_ROMAN_TO_850
    t["437", "1000"] = CP850_TO_MAC_ROMAN
    tables = []
    for name in NAMES:
        src, dst = name.split("—>")
        table = t[src, dst]
        assert len(table) == 128 and all(0x80 <= v <= 0xFF for v in table), name
        tables.append(table)
    return tables


def render(tables):
    out = ["// Made by tools/make_fixed_tables.py; do not edit by hand.",
           '#include "encodings/fixed_tables_data.h"', "", "namespace mv {", "",
           "// clang-format off",
           "const uint8_t kFixedTableData[26][128] = {"]
    for letter, (name, table) in enumerate(zip(NAMES, tables)):
        out.append("    // %s %s" % (chr(ord("A") + letter), name))
        out.append("    {")
        for row in range(0, 128, 16):
            out.append("        " + " ".join("0x%02X," % v for v in table[row:row + 16]))
        out.append("    },")
    out += ["};", "// clang-format on", "", "} // namespace mv", ""]
    return "\n".join(out)


def main(argv):
    return write_or_check(argv, Path(__file__).resolve().parent.parent / "src/encodings/fixed_tables_data.cpp", lambda: render(build()).encode("utf-8"))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
