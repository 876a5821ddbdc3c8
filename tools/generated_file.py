"""The command line every data generator here shares: write the file, or with --check compare
the committed file with what the generator makes now (exit 1 when they differ)."""
import sys
from pathlib import Path


def write_or_check(argv, default_target, make_bytes):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    target = Path(args[0]) if args else Path(default_target)
    data = make_bytes()
    if check:
        if not target.is_file() or target.read_bytes() != data:
            print("%s differs from what the generator makes" % target, file=sys.stderr)
            return 1
        return 0
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(data)
    return 0
