"""The worlds of the kill-point tests and what strace saw in them: a shop with a full set of
earlier backups (and, for the linked case, the folder its customer file's link points into),
every entry's contents, and the steps a run took on the shop's files."""

import os
import re
import tempfile
from pathlib import Path

import harness

DATA_FILES = ("win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas", "win_f5.pas", "win_f6.pas",
              "receivables-journal.pas", "payment-terms.pas")
SCRATCH = "spare.pas"
BACKUPS = "backups"
BACKUPS_KEPT = 20
ARCHIVE = "archive"

# The steps a kill can fall on, and the failures each kind of step is given.
KILL_SYSCALLS = ("write", "pwrite64", "writev", "fsync", "fdatasync", "rename", "renameat",
                 "renameat2", "truncate", "ftruncate", "unlink", "unlinkat", "link", "linkat",
                 "openat", "open", "creat")
# Only the shop's files are written through these, so they are counted over the whole program;
# writes and opens are also made on sockets, pipes and fonts, so those are counted on the
# shop's names only (strace -P), which cannot follow a scratch file of a random name.
UNFILTERED = ("fsync", "fdatasync", "rename", "renameat", "renameat2", "truncate", "ftruncate",
              "unlink", "unlinkat", "link", "linkat")
FAILURES = {"write": ("ENOSPC", "EIO"), "pwrite64": ("ENOSPC", "EIO"), "writev": ("ENOSPC", "EIO"),
            "fsync": ("EIO",), "fdatasync": ("EIO",), "linkat": ("ENOSPC",), "link": ("ENOSPC",),
            "openat": ("ENOSPC",), "open": ("ENOSPC",)}  # opens: only those that create
WRITE_OPEN = re.compile(r"O_WRONLY|O_RDWR|O_TRUNC|O_CREAT")

NEW_SHOP_MARKER = ".tallywick-new-shop"
NEW_SHOP_FILES = {"win_f1.pas": b"", "win_f2.pas": b"1001\r\n", "win_f3.pas": b"",
                  "win_f4.pas": b"", "win_f5.pas": b"0\r\n", "win_f6.pas": b""}


def crlf(*lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


DATABASE = crlf("*1000", "A100", "03/05/94", "03/01/94", "PO 77") + (" " * 160 + "  END\r\n").encode()

# ------------------------------------------------------------------ shops and their states

def whole_pdf(text):
    """A PDF as Qt ends one: header, an object, the cross-reference table, startxref, %%EOF."""
    pdf = b"%PDF-1.4\n"
    objects = len(pdf)
    pdf += b"1 0 obj\n<< /Title (" + text.encode() + b") >>\nendobj\n"
    table = len(pdf)
    pdf += b"xref\n0 2\n0000000000 65535 f \n" + b"%010d 00000 n \n" % objects
    return pdf + b"trailer\n<< /Size 2 /Info 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % table


def is_whole_pdf(data):
    """Whether the bytes end as a PDF written to its end does."""
    return data.startswith(b"%PDF-") and re.search(rb"startxref\s+\d+\s+%%EOF\s*$", data[-1024:])


def make_world(linked, database=DATABASE, archive=None, files=None):
    """A folder holding the shop (and, for the linked case, the folder its customer file's link
    points into), with `archive` (name -> bytes) in its archive folder and `files` (name ->
    bytes) in the shop when given."""
    world = Path(tempfile.mkdtemp(prefix="tw-kill-"))
    shop = harness.make_shop(files={"win_f6.pas": database, **(files or {})}, parent=world)
    shop = shop.rename(world / "shop")
    if archive is not None:
        (shop / ARCHIVE).mkdir()
        for name, data in archive.items():
            (shop / ARCHIVE / name).write_bytes(data)
    # A full set of earlier backups, so that a rewrite also removes the oldest one: numbered
    # ones for the customers (stamped later than the clock, as after a clock set back), ones of
    # the earlier naming, without a number, for the invoices.
    (shop / BACKUPS).mkdir()
    for age in range(BACKUPS_KEPT):
        (shop / BACKUPS / f"win_f1.pas.20991231-0000{age:02d}.{age + 1:06d}").write_bytes(
            crlf(f"an earlier win_f1.pas, number {age}"))
        (shop / BACKUPS / f"win_f6.pas.20000101-0000{age:02d}").write_bytes(
            crlf(f"an earlier win_f6.pas, number {age}"))
    if linked:
        outside = world / "outside"
        outside.mkdir()
        (shop / "win_f1.pas").rename(outside / "customers.pas")
        os.symlink("../outside/customers.pas", shop / "win_f1.pas")
    return world


def state(world):
    """Every entry of the world: relative path -> ("file", bytes) or ("link", target)."""
    result = {}
    for path in sorted(world.rglob("*")):
        relative = str(path.relative_to(world))
        if relative == "program-output.txt" or PRINTED.match(relative):
            continue
        if path.is_symlink():
            result[relative] = ("link", os.readlink(path))
        elif path.is_file():
            result[relative] = ("file", path.read_bytes())
    return result


def data_names(world_state):
    """The entries that hold the shop's data: its data files and what their links point at."""
    names = [f"shop/{name}" for name in DATA_FILES]
    names += [name for name in world_state if name.startswith("outside/")]
    return names


def posted_numbers(world_state):
    """The invoice numbers that the world's database holds a record of."""
    database = world_state.get("shop/win_f6.pas", ("file", b""))[1]
    return {n.decode() for n in re.findall(rb"^\*(\d+)\r?$", database, re.M)}


def archive(world_state):
    """The names and contents of the archive folder's entries."""
    prefix = f"shop/{ARCHIVE}/"
    return {name[len(prefix):]: value for name, value in world_state.items()
            if name.startswith(prefix)}


def backups(world_state):
    return {name: value for name, value in world_state.items()
            if name.startswith(f"shop/{BACKUPS}/")}


def traced_paths(world):
    """strace -P arguments: every name the program may use for a shop file, as it writes it and
    as the kernel resolves it."""
    shop = world / "shop"
    names = list(DATA_FILES) + [SCRATCH, BACKUPS]
    paths = set(names) | {str(shop / n) for n in names} | {str(shop), "."}
    outside = world / "outside"
    if outside.exists():
        paths |= {str(outside), str(outside / "customers.pas"), "../outside/customers.pas"}
    return [arg for path in sorted(paths) for arg in ("-P", path)]


SHOP_NAME = re.compile(
    r'"(win_f\d\.pas|spare\.pas|receivables-journal\.pas|payment-terms\.pas|backups|archive/)')
# The printed invoice, which Print to File puts in the shop folder: no shop file.
PRINTED = re.compile(r"^shop/Invoice \d+\.pdf")
PRINTED_IN_LINE = re.compile(r"/Invoice \d+\.pdf")
LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)$")


OPENED = re.compile(r'^\w+\([^,]*, "([^"]+)"')


def steps(log, wanted, world):
    """The traced steps of a run among the syscalls `wanted`, in order: (syscall, its ordinal
    for that syscall in its thread, the line, the name it opens or None). The page reads the
    invoice number at every paint, so opens are counted by the name opened, which the run that
    injects at one then traces alone."""
    counts, found = {}, []
    printed_renamed = set()  # threads whose last step renamed a printed invoice into place
    for line in Path(log).read_text(errors="replace").splitlines():
        match = LINE.match(line)
        if not match or "resumed>" in line:
            continue
        tid, name = match.group(1), match.group(2)
        if name not in KILL_SYSCALLS:
            continue
        opened = None
        if name in ("openat", "open", "creat"):
            named = OPENED.match(line[len(tid):].strip()) or re.match(r'^\w+\("([^"]+)"',
                                                                       line[len(tid):].strip())
            opened = named.group(1) if named else None
        key = (tid, name, opened)
        counts[key] = counts.get(key, 0) + 1
        # The printed invoice's steps, and the folder sync that keeps its rename, are no steps
        # of the shop's files.
        printed = PRINTED_IN_LINE.search(line) or (name == "fsync" and tid in printed_renamed)
        if name in UNFILTERED:
            if name.startswith("rename") and PRINTED_IN_LINE.search(line):
                printed_renamed.add(tid)
            else:
                printed_renamed.discard(tid)
        on_shop = (f"{world}/shop" in line or f"{world}/outside" in line or
                   SHOP_NAME.search(line)) and not printed
        if name not in wanted or name in UNFILTERED and not on_shop:
            continue
        if opened is not None and not WRITE_OPEN.search(line):
            continue  # opening for reading changes nothing
        found.append((name, counts[key], line, opened))
    return found


def opened_paths(clean, opened):
    """-P arguments for one name a clean run opened, for the same name in another world."""
    def paths(world):
        name = opened.replace(str(clean), str(world))
        result = ["-P", name]
        if not name.startswith("/"):
            result += ["-P", str(world / "shop" / name)]
        return result
    return paths

