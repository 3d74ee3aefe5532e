"""The shop folders of the end-to-end tests: a fresh copy of the demo shop for each run, and
with TW_E2E_KEEP a copy of what a run left, for comparing two builds."""

import os
import shutil
import stat
import tempfile
from pathlib import Path

SHOP_FILES = ("win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas", "win_f5.pas",
              "win_f6.pas", "mylogo.bmp")


def make_shop(omit=(), files=None, parent=None):
    """A fresh shop directory holding the demo shop's seven files, less those named in `omit`,
    with `files` (name -> bytes) written over or added. The caller removes it (Tallywick does)."""
    shop = Path(tempfile.mkdtemp(prefix="tw-shop-", dir=parent))
    for name in SHOP_FILES:
        if name not in omit:
            shutil.copyfile(source_dir() / "examples" / "shop" / name, shop / name)
    for name, data in (files or {}).items():
        (shop / name).write_bytes(data)
    return shop


def read_bytes(path):
    return Path(path).read_bytes()


def keep_outputs(test_name, shop):
    """With TW_E2E_KEEP=DIR, a copy of the shop folder as the run left it goes to DIR/TEST-N,
    so that the files and printed pages of two builds can be set side by side
    (scripts/compare-e2e-outputs.py)."""
    keep = os.environ.get("TW_E2E_KEEP")
    if not keep or not Path(shop).is_dir():
        return
    for n in range(1, 1000):
        target = Path(keep) / f"{test_name}-{n}"
        if not target.exists():
            try:
                shutil.copytree(shop, target, symlinks=True, ignore=_not_plain_files)
            except (OSError, shutil.Error):
                pass  # an unreadable file of a permissions test: the rest is kept
            return


def _not_plain_files(folder, names):
    """Entries that a copy would block on or cannot take (pipes, devices, sockets)."""
    skipped = []
    for name in names:
        try:
            mode = os.lstat(os.path.join(folder, name)).st_mode
        except OSError:
            skipped.append(name)
            continue
        if not (stat.S_ISREG(mode) or stat.S_ISDIR(mode) or stat.S_ISLNK(mode)):
            skipped.append(name)
    return skipped



def source_dir():
    """The source tree, as harness.main() (or a script) set it from the command line."""
    import harness  # at the call: harness imports this module
    return harness.SOURCE_DIR
