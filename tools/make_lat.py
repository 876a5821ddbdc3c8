#!/usr/bin/env python3
"""Makes the transliteration schemes file morvenkal.lat.

The file is Windows-1251 with CR LF. Attribution lines come first (anything before the first ":"
line is kept but not read), then one block a scheme: ":" + name, its rule lines each behind one
blank, an empty line; then the one auto-replacement section, "@ Автозамена:" and its lines.

Every rule is written Cyrillic "=" Latin. The first definition of a key wins in each direction:
Cyrillic to Latin takes the first rule of a Cyrillic letter, Latin to Cyrillic the first rule of a
Latin spelling, so a second rule for the same letter only adds a spelling that is read back.

Sources:
  - GOST 7.79-2000, System B (the Russian column of its table 4): the transliteration with letter
    combinations and the grave accent, readable back letter for letter.
  - ICAO Doc 9303, Machine Readable Travel Documents, Part 3, transliteration of Cyrillic
    (Russian): the spelling of names in passports.
  - KOI8-R (RFC 1489), through Python's koi8_r codec: the scheme for KOI8-R text whose eighth bit
    was cleared on the way maps each letter to the ASCII character left of its code.
  - The everyday Latin spelling of Russian in mail and chat, as commonly written.

Usage: make_lat.py [--check] [OUTPUT]
"""
import sys
from pathlib import Path
sys.path.insert(0, str(Path(__file__).resolve().parent))
from generated_file import write_or_check  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent

ATTRIBUTION = [
    "Схемы транслитерации Морвеля. Правила пишутся кириллица=латиница; первое правило буквы",
    "задаёт её запись латиницей, каждое следующее - ещё одно её чтение.",
    "Универсальная - обиходная латиница писем и чатов.",
    "ГОСТ 7.79-2000, система Б: правила транслитерации кирилловского письма латинским",
    "алфавитом, таблица для русского языка.",
    "Паспортная: ICAO Doc 9303, Machine Readable Travel Documents, часть 3, транслитерация",
    "русской кириллицы.",
    "Урезанный KOI8-R: буквы KOI8-R (RFC 1489) с обнулённым восьмым битом; Ё, ё и Ъ опущены.",
    "",
]

# The everyday spelling. й and ы share "y" (ы read back first); the auto-replacement lines turn a
# vowel followed by ы into a vowel and й, which Russian never writes otherwise.
UNIVERSAL = [
    "а=a б=b в=v в=w г=g д=d е=e ё=yo ё=jo ж=zh з=z",
    "и=i ы=y й=y й=j к=k кс=ks кс=x л=l м=m н=n о=o п=p р=r",
    "с=s сх=skh т=t у=u ф=f х=h х=kh ц=ts ц=c ч=ch ш=sh щ=shch",
    "ъ='' ь=' э=e э=e' ю=yu ю=ju я=ya я=ja ех=eh",
]

# The last line keeps the standard scheme's multi-letter keys ("jo", "s`", "x`"...) from reading a
# GOST spelling of two letters as one letter (for example "ves`" as "веш"), and "s``" from
# being read as "сь" and a stray grave accent.
GOST_B = [
    "а=a б=b в=v г=g д=d е=e ё=yo ж=zh з=z и=i й=j",
    "к=k л=l м=m н=n о=o п=p р=r с=s т=t у=u ф=f х=x",
    "ц=cz ц=c ч=ch ш=sh щ=shh ъ=`` ы=y` ь=` э=e` ю=yu я=ya",
    "йо=jo йу=ju йа=ja йи=ji йй=jj сь=s` съ=s`` хь=x` хъ=x`` шч=shch",
]

# ь has no passport spelling; an empty value is no rule, so ь follows the standard scheme. "ие"
# comes before ъ=ie so that "ie" is read back as the common "ие".
ICAO = [
    "а=a б=b в=v г=g д=d е=e ё=e ж=zh з=z и=i й=i",
    "к=k л=l м=m н=n о=o п=p р=r с=s т=t у=u ф=f х=kh",
    "ц=ts ч=ch ш=sh щ=shch ие=ie ъ=ie ы=y э=e ю=iu я=ia",
]

AUTO_REPLACE = [
    "*ыи -> ый",
    "*иы* -> ий",
    "*ыы -> ый",
    "*аы* -> ай",
    "*оы* -> ой",
    "*уы* -> уй",
    "*еы* -> ей",
    "*ёы* -> ёй",
    "*эы* -> эй",
    "*юы* -> юй",
    "*яы* -> яй",
    "ые* -> е",
    "*ця -> тся",
]

LOWER = "абвгдежзийклмнопрстуфхцчшщъыьэюя"  # without ё


def koi8_stripped(letters):
    """The characters that the letters become in KOI8-R with the eighth bit cleared."""
    return "".join(chr(letter.encode("koi8_r")[0] & 0x7F) for letter in letters)


def koi8_scheme():
    upper = LOWER.upper().replace("Ъ", "")  # Ъ would be DEL
    lines = []
    for letters in (LOWER, upper):
        latin = koi8_stripped(letters)
        assert " " not in latin and "=" not in latin and "\x7f" not in latin
        lines.append(letters + " " + latin)
    return lines


SCHEMES = [
    ("Универсальная", UNIVERSAL),
    ("ГОСТ 7.79-2000, система Б", GOST_B),
    ("Паспортная (ICAO Doc 9303)", ICAO),
    ("Урезанный KOI8-R", koi8_scheme()),
]


def render():
    lines = list(ATTRIBUTION)
    for name, rules in SCHEMES:
        lines.append(":" + name)
        lines += [" " + line for line in rules]
        lines.append("")
    lines.append("@ Автозамена:")
    lines += AUTO_REPLACE
    for line in lines:
        assert "\t" not in line
    return "".join(line + "\r\n" for line in lines).encode("cp1251")


def main(argv):
    return write_or_check(argv, ROOT / "data/morvenkal.lat", render)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
