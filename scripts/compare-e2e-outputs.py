#!/usr/bin/env python3
"""Sets the shop folders kept by two end-to-end runs side by side (TW_E2E_KEEP=DIR, see
tests/e2e/shops.py): every data file byte for byte, every PDF by its `pdftotext -bbox` words.
A backup's time stamp and a PDF's dates are left out of the comparison. Prints each difference
and exits 1 when there is one.

    TW_E2E_KEEP=/tmp/before bash scripts/with-desktop.sh ctest --test-dir build -L '^e2e$'
    ... change the code, build ...
    TW_E2E_KEEP=/tmp/after bash scripts/with-desktop.sh ctest --test-dir build -L '^e2e$'
    scripts/compare-e2e-outputs.py /tmp/before /tmp/after
"""
import re
import subprocess
import sys
from pathlib import Path

STAMP = re.compile(r"\.\d{8}-\d{6}\.\d{6}$")
DATES = re.compile(rb"CreationDate|ModDate|<meta name=\"(Creator|Producer)\"")


def contents(root):
    """Relative name (time stamps taken out) -> what is compared of the file."""
    found = {}
    for path in sorted(Path(root).rglob("*")):
        if path.is_symlink():
            found[str(path.relative_to(root))] = b"link to " + str(path.readlink()).encode()
            continue
        if not path.is_file():
            continue
        name = STAMP.sub(".STAMP", str(path.relative_to(root)))
        if path.suffix == ".png":
            continue
        try:
            data = path.read_bytes()
        except OSError as error:
            data = f"unreadable: {error.strerror}".encode()
        if path.suffix == ".pdf":
            words = subprocess.run(["pdftotext", "-bbox", str(path), "-"], capture_output=True)
            data = b"\n".join(line for line in words.stdout.splitlines() if not DATES.search(line))
        while name in found:
            name += "+"
        found[name] = data
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    before, after = Path(sys.argv[1]), Path(sys.argv[2])
    runs = sorted({p.name for p in before.iterdir()} | {p.name for p in after.iterdir()})
    differences = 0
    files = 0
    for run in runs:
        old = contents(before / run) if (before / run).is_dir() else {}
        new = contents(after / run) if (after / run).is_dir() else {}
        for name in sorted(set(old) | set(new)):
            files += 1
            if old.get(name) != new.get(name):
                differences += 1
                state = ("only before" if name not in new else
                         "only after" if name not in old else "differs")
                print(f"{run}/{name}: {state}")
    print(f"{len(runs)} runs, {files} files, {differences} differences")
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
