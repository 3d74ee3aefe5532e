"""Each writing command of the real program, killed and starved at every step it takes on the
shop's files. The program runs under strace, which kills it with SIGKILL just before its Nth
write, sync, rename, link, truncate, unlink or creating open of those files, or fails the Nth
write with ENOSPC and with EIO, the Nth sync with EIO, and the Nth link or creating open with
ENOSPC; and it runs where a file cannot grow past a size (a short write, then a failing one), as
on a disk that fills up. After each run every data file must hold exactly its contents from
before the command or from after a whole run of it, no backup may be lost (the shop starts with
a full set of earlier ones, so a rewrite also removes the oldest), and the next start must come up
without a message. Each command prints how many kill points and injected failures held. The
making of a new shop is killed and failed the same way: the next start then finishes it (or
makes it), and the folder holds the seven files of a new shop and nothing else.

The commands are driven by keyboard as a user does, with short delays and without the
accessibility tree, so that the many runs stay fast; the steps are counted first in clean runs.
"""

import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import harness
from harness import HarnessError, wait_until

DATA_FILES = ("win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas", "win_f5.pas", "win_f6.pas")
SCRATCH = "spare.pas"
BACKUPS = "backups"
BACKUPS_KEPT = 20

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

KEY_DELAY_MS = "8"
POLL = 0.03


def crlf(*lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


DATABASE = crlf("*1000", "A100", "03/05/94", "03/01/94", "PO 77") + (" " * 160 + "  END\r\n").encode()


def title_pattern(caption):
    return "^" + "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in caption) + "$"


def xdotool(*args, check=False):
    result = subprocess.run(("xdotool",) + args, capture_output=True, text=True, timeout=20,
                            stdin=subprocess.DEVNULL)
    if check and result.returncode != 0:
        raise HarnessError(f"xdotool {' '.join(args)} failed: {result.stderr}")
    return result.stdout


class Run:
    """One start of the program in a shop, under strace when given its options."""

    def __init__(self, shop, home, strace=None, log=None, file_limit=None, args=(), env=None):
        extra_env = env or {}
        env = dict(os.environ)
        env.update(HOME=str(home), QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
        env.update(extra_env)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)  # not needed here, and slower
        command = [str(harness.BINARY)] + [str(a) for a in args]
        if strace is not None:
            command = ["strace", "-f", "-qq", "-y", "-o", str(log)] + strace + command
        self.output = open(shop.parent / "program-output.txt", "ab")
        def limit_files():
            # A file may not grow past the limit, as on a disk that fills up: the write that
            # crosses it is cut short and the next fails (with the signal ignored, as it is
            # inherited by the program).
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))

        self.process = subprocess.Popen(command, cwd=shop, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.output, stderr=subprocess.STDOUT,
                                        preexec_fn=limit_files if file_limit else None)

    def running(self):
        return self.process.poll() is None

    def windows(self, caption=None):
        return [int(w) for w in
                xdotool("search", "--onlyvisible", "--name", title_pattern(caption)
                        if caption is not None else ".").split()]

    def wait_active(self, caption, timeout=15):
        """Waits until the window of that caption is shown and has the keyboard; its id."""
        def ready():
            if not self.running():
                raise HarnessError(f"the program ended while waiting for {caption!r}")
            found = self.windows(caption)
            active = xdotool("getactivewindow").strip()
            return found[0] if found and active and int(active) in found else None
        return wait_until(ready, timeout, f"the window {caption!r}", interval=POLL)

    def key(self, *keys):
        xdotool("key", "--delay", KEY_DELAY_MS, *keys)

    def type(self, text):
        xdotool("type", "--delay", KEY_DELAY_MS, "--", text)

    def click(self, window, x, y):
        geometry = dict(line.split("=", 1) for line in
                        xdotool("getwindowgeometry", "--shell", str(window)).split())
        xdotool("mousemove", str(int(geometry["X"]) + x), str(int(geometry["Y"]) + y), "click", "1")

    def wait_exit(self, timeout=15):
        try:
            return self.process.wait(timeout)
        finally:
            self.output.close()

    def end(self):
        if self.running():
            self.process.kill()
            self.process.wait(10)
        self.output.close()


# ------------------------------------------------------------------ the commands, by keyboard

def add_customer(run, account="E2E500"):
    run.wait_active("TALLYWICK")
    run.key("alt+i", "c")
    run.wait_active("Start New Account")
    for text in (account, "Keyboard Co", "42", "7 Key St"):
        run.type(text)
        run.key("Tab")
    run.type("Austin, TX 78701")
    run.key("Return")


def replace_customer(run):
    add_customer(run, "A100")
    run.wait_active("A100")
    run.key("Return")  # Yes: replace


def delete_customer(run):
    run.wait_active("TALLYWICK")
    run.key("alt+i", "d")
    dialog = run.wait_active("Delete Procedure")
    run.key("space")  # List Accounts, the first tab stop
    time.sleep(0.2)
    run.click(dialog, 1 + 21 * 2, 1 + 31 * 2)  # the list's first entry
    run.wait_active("Delete this customer?")
    run.key("Return")


def post_invoice(run):
    run.wait_active("TALLYWICK")
    run.key("alt+i", "s")
    for caption, text in (("Account Number", "A100"), ("ORDER  DATE", None),
                          ("PURCHASE ORDER", "PO1"), ("CODE  NUMBER", "HAM16"),
                          ("QUANITY", "2")):
        run.wait_active(caption)
        if text:
            run.type(text)
        run.key("Return")
    run.wait_active("More Products?")
    run.key("n")
    run.wait_active("TALLYWICK")
    run.key("alt+p", "Up", "Return")
    run.wait_active("Print")
    run.key("Return")  # to "Invoice N.pdf" in the shop folder, which no check here looks at
    run.wait_active("?")
    run.key("Return")  # Yes: post


def enter_tax(run):
    run.wait_active("TALLYWICK")
    run.key("alt+i", "e")
    run.wait_active("TAXES")
    run.type("0.07")
    run.key("Return")


def delete_invoices(run):
    run.wait_active("TALLYWICK")
    run.key("alt+i", "d")
    run.wait_active("Delete Procedure")
    run.key("Tab", "Tab", "space")
    run.wait_active("Delete  All Invoices?")
    run.key("Return")


# (name, driver, the window still open once the command is done, or None)
COMMANDS = {
    "add customer": (add_customer, None),
    "replace customer": (replace_customer, None),
    "delete customer": (delete_customer, "Delete Procedure"),
    "post an invoice": (post_invoice, None),
    "Enter Tax": (enter_tax, None),
    "Delete Invoices": (delete_invoices, "Delete Procedure"),
    "replace customer in a linked file": (replace_customer, None),
}


# ------------------------------------------------------------------ shops and their states

def make_world(linked, database=DATABASE):
    """A folder holding the shop (and, for the linked case, the folder its customer file's link
    points into)."""
    world = Path(tempfile.mkdtemp(prefix="tw-kill-"))
    shop = harness.make_shop(files={"win_f6.pas": database}, parent=world)
    shop = shop.rename(world / "shop")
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


SHOP_NAME = re.compile(r'"(win_f\d\.pas|spare\.pas|backups)')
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


class KillPoints(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("strace") is None:
            raise HarnessError("strace is not installed (scripts/setup-deps.sh installs it): "
                               "the kill-point tests need it")
        cls.figures = []

    @classmethod
    def tearDownClass(cls):
        print("\nfigures:\n" + "\n".join(cls.figures), flush=True)

    # one run

    def drive(self, world, command, strace=None, log=None, file_limit=None):
        """Runs the command once; the program's exit code (negative: killed by that signal)."""
        driver, left_open = COMMANDS[command]
        home = Path(tempfile.mkdtemp(prefix="tw-home-", dir=world))
        run = Run(world / "shop", home, strace, log, file_limit)
        try:
            try:
                driver(run)
            except HarnessError:
                if run.running():
                    raise
            deadline = time.monotonic() + 15
            closing = False
            while run.running() and time.monotonic() < deadline:
                if run.windows("Error"):
                    run.wait_active("Error")
                    run.key("Return")
                    break
                # A posted invoice whose kept copy could not be written says so and goes on; a
                # close asked for while that box was coming is asked for again.
                if run.windows("Invoice Copy"):
                    run.wait_active("Invoice Copy")
                    run.key("Return")
                    closing = False
                    continue
                busy = run.windows(left_open) if left_open else []
                others = [w for w in run.windows() if w not in run.windows("TALLYWICK")]
                if not closing and (left_open and busy and len(others) == len(busy) or
                                    not left_open and not others):
                    # The command is over once the program takes keys again: close it.
                    if left_open:
                        run.key("Escape")
                    time.sleep(0.1)
                    run.key("alt+i", "x")
                    closing = True
                time.sleep(POLL)
            code = run.wait_exit(15)
        finally:
            run.end()
            shutil.rmtree(home, ignore_errors=True)
        return code

    def next_start_works(self, world):
        home = Path(tempfile.mkdtemp(prefix="tw-home-", dir=world))
        run = Run(world / "shop", home)
        try:
            run.wait_active("TALLYWICK")
            time.sleep(0.3)
            others = [xdotool("getwindowname", str(w)).strip() for w in run.windows()
                      if w not in run.windows("TALLYWICK")]
            if others:
                return f"the next start showed {others}"
            run.key("alt+i", "x")
            code = run.wait_exit(10)
            return None if code == 0 else f"the next start ended with {code}"
        except HarnessError as error:
            return f"the next start failed: {error}"
        finally:
            run.end()
            shutil.rmtree(home, ignore_errors=True)

    def check(self, world, before, after, result):
        """What is wrong with the world after a run: a list of faults, empty when it held."""
        faults = []
        for name in data_names(before):
            if result.get(name) not in (before.get(name), after.get(name)):
                kind, value = result.get(name, ("missing", b""))
                tail = value[-60:] if isinstance(value, bytes) else value
                faults.append(f"{name} holds neither its old nor its new contents: {kind} of "
                              f"{len(value)} bytes ending {tail!r}")
        old_contents = {value[1] for name, value in before.items() if name in data_names(before)
                        and value[0] == "file"}
        for name, value in backups(before).items():
            # Only the oldest of a full set goes, and only where a whole run removes it too.
            if result.get(name) not in (value, None):
                faults.append(f"the backup {name} was changed")
            elif result.get(name) is None and after.get(name) == value:
                faults.append(f"the backup {name} was lost")
        for name, value in backups(result).items():
            if name not in before and value[1] not in old_contents:
                faults.append(f"the backup {name} holds no earlier contents of a data file")
        kept = {value[1] for value in backups(result).values()}
        for name in data_names(before):
            made = {value[1] for n, value in backups(after).items() if n not in before}
            if (before.get(name) != after.get(name) and before.get(name, ("", b""))[1] in made
                    and result.get(name) == after.get(name)
                    and before[name][1] not in kept):
                faults.append(f"{name} was rewritten but its old contents have no backup")
        if not faults:
            problem = self.next_start_works(world)
            if problem:
                faults.append(problem)
        return faults

    # the whole round for one command

    def round(self, command, linked=False):
        template = make_world(linked)
        self.addCleanup(shutil.rmtree, template, ignore_errors=True)
        trace = ["-e", "trace=" + ",".join(KILL_SYSCALLS)]

        # Clean runs, traced: the steps, and the contents after a whole run.
        filtered = [name for name in KILL_SYSCALLS if name not in UNFILTERED]
        clean_steps = []
        for wanted, paths in ((filtered, traced_paths), (UNFILTERED, lambda world: [])):
            clean = self.copy(template)
            before = state(clean)
            log = clean / "clean.trace"
            code = self.drive(clean, command, trace + paths(clean), log)
            self.assertEqual(code, 0, f"the clean run of {command!r} ended with {code}: " +
                             (clean / "program-output.txt").read_text(errors="replace")[-2000:])
            clean_steps += [(name, n, line, opened_paths(clean, opened) if opened else paths,
                             f"{name}#{n}" + (f" {Path(opened).name}" if opened else ""))
                            for name, n, line, opened in steps(log, wanted, clean)]
            log.unlink()
            after = state(clean)
            shutil.rmtree(clean)
        changed = [n for n in data_names(before) if before.get(n) != after.get(n)]
        self.assertTrue(changed, f"{command!r} changed no data file")
        if linked:
            self.assertEqual(after.get("shop/win_f1.pas"), before["shop/win_f1.pas"],
                             "the customer file is no longer the same link")
            self.assertNotEqual(after.get("outside/customers.pas"),
                                before["outside/customers.pas"],
                                "the link's target did not get the new contents")
        self.assertTrue(clean_steps, f"no step of {command!r} was seen on the shop's files")

        kills = [(paths, f"{name}:signal=SIGKILL:when={n}", line)
                 for name, n, line, paths, _ in clean_steps]
        failures = [(paths, f"{name}:error={error}:when={n}", f"{error} at {line}")
                    for name, n, line, paths, _ in clean_steps for error in FAILURES.get(name, ())
                    if not name.startswith("open") or "O_CREAT" in line]

        def problems_of(world, label, paths, inject, what):
            code = self.drive(world, command, trace + paths(world) + ["-e", f"inject={inject}"],
                              world / "run.trace")
            problems = self.check(world, before, after, state(world))
            if label == "kill points" and code != -9 and code != 137:
                problems.append(f"the program was not killed (exit code {code})")
            # The kept copy of a posted invoice is no data file: when it cannot be written
            # the invoice stays posted and a box says so, and the program goes on.
            if label == "injected failures" and code == 0 and "/archive" not in what:
                problems.append("the program went on as if the step had worked")
            return problems

        report = self.each_kill_and_failure(command, template, kills, failures, problems_of)
        print(f"\n{command}: {len(clean_steps)} steps on the shop's files: " +
              ", ".join(label for *_, label in clean_steps), flush=True)
        print("\n".join(report), flush=True)
        self.assertFalse([r for r in report if r.startswith("  ")],
                         f"{command!r} lost or damaged data:\n" + "\n".join(report))

    def full_disk_round(self, command, file_name, rooms, linked=False, database=DATABASE):
        """The command run where `file_name` can grow by only so many bytes (a short write,
        then a failing one): the program must stop with an error and leave every file whole."""
        template = make_world(linked, database)
        self.addCleanup(shutil.rmtree, template, ignore_errors=True)
        before = state(template)
        clean = self.copy(template)
        self.assertEqual(self.drive(clean, command), 0)
        after = state(clean)
        held, faults = 0, []
        for room in rooms:
            world = self.copy(template)
            limit = len(before[file_name][1]) + room if room >= 0 else -room
            code = self.drive(world, command, file_limit=limit)
            problems = self.check(world, before, after, state(world))
            if code == 0:
                problems.append("the program went on as if the write had worked")
            if problems:
                faults.append(f"  {file_name} limited to {limit} bytes:\n    " +
                              "\n    ".join(problems))
            else:
                held += 1
        line = f"{command}: a file that cannot grow: {held} held of {len(rooms)}"
        self.figures.append(line)
        print("\n" + "\n".join([line] + faults), flush=True)
        self.assertFalse(faults, "\n".join(faults))

    def test_add_customer_when_the_disk_fills_up(self):
        # Room for none, part of the first line, and all but the last line of the record.
        self.full_disk_round("add customer", "shop/win_f1.pas", (1, 9, 40))

    def test_replace_customer_when_the_disk_fills_up(self):
        # Negative: the scratch copy may grow to that size only.
        self.full_disk_round("replace customer", "shop/win_f1.pas", (-1, -60, -170))

    def test_replace_customer_in_a_linked_file_when_the_disk_fills_up(self):
        # The scratch copy beside the link's target, under a name of its own.
        self.full_disk_round("replace customer in a linked file", "outside/customers.pas",
                             (-1, -60, -170), linked=True)

    def test_post_an_invoice_when_the_disk_fills_up(self):
        # Room for part of the invoice's first line, and for all but its item line.
        # The limit holds for every file the program writes, the printed PDF too, and a print
        # that fails is never posted; so the database is made larger than that PDF, and only
        # the database's append meets the limit.
        self.full_disk_round("post an invoice", "shop/win_f6.pas", (3, 40),
                             database=DATABASE * 20000)

    def test_post_an_invoice_when_the_close_fails_after_the_sync(self):
        """Every close of the invoice database fails with EIO: once its sync has worked the
        invoice is posted, and the program says nothing of a failure and goes on."""
        template = make_world(False)
        self.addCleanup(shutil.rmtree, template, ignore_errors=True)
        clean = self.copy(template)
        self.assertEqual(self.drive(clean, "post an invoice"), 0)
        after = state(clean)
        world = self.copy(template)
        database = world / "shop" / "win_f6.pas"
        code = self.drive(world, "post an invoice",
                          ["-e", "trace=close", "-P", str(database), "-P", "win_f6.pas",
                           "-e", "inject=close:error=EIO"], world / "run.trace")
        trace = (world / "run.trace").read_text(errors="replace")
        self.assertIn("(INJECTED)", trace, "no close of the database was failed")
        self.assertEqual(code, 0, (world / "program-output.txt").read_text(errors="replace"))
        for name in ("shop/win_f2.pas", "shop/win_f6.pas"):
            self.assertEqual(state(world).get(name), after[name], name)

    # the making of a new shop

    def make_new_shop(self, world, strace=None, log=None):
        """Starts the program on the empty folder world/shop and answers Yes to the new shop;
        the exit code."""
        shop = world / "shop"
        home = Path(tempfile.mkdtemp(prefix="tw-home-", dir=world))
        run = Run(shop, home, strace, log, args=[shop])
        try:
            try:
                run.wait_active("New Shop")
                run.key("Return")  # Yes
                run.wait_active("TALLYWICK")
                # The main window, or the stop box of a failed making (its caption is the
                # program's name too): Enter dismisses the box and does nothing in the window.
                time.sleep(0.2)
                run.key("Return")
                time.sleep(0.2)
                if run.running():
                    run.key("alt+i", "x")
            except HarnessError:
                if run.running():
                    raise
            return run.wait_exit(15)
        finally:
            run.end()
            shutil.rmtree(home, ignore_errors=True)

    def next_start_finishes_the_shop(self, world):
        """The next start on the folder: a new shop offered (for a folder left empty or half
        made) and made, or none offered (the shop was whole); then the folder must hold the
        seven files of a new shop and nothing else. A list of faults."""
        shop = world / "shop"
        home = Path(tempfile.mkdtemp(prefix="tw-home-", dir=world))
        run = Run(shop, home, args=[shop])
        faults = []
        try:
            def shown():
                if not run.running():
                    raise HarnessError("the next start ended by itself")
                for caption in ("New Shop", "TALLYWICK"):
                    if run.windows(caption):
                        return caption
                return None
            if wait_until(shown, 15, "a window of the next start", interval=POLL) == "New Shop":
                run.wait_active("New Shop")
                run.key("Return")
            run.wait_active("TALLYWICK")
            time.sleep(0.3)
            others = [xdotool("getwindowname", str(w)).strip() for w in run.windows()
                      if w not in run.windows("TALLYWICK")]
            if others:
                faults.append(f"the next start showed {others}")
            run.key("alt+i", "x")
            code = run.wait_exit(10)
            if code != 0:
                faults.append(f"the next start ended with {code}")
        except HarnessError as error:
            faults.append(f"the next start failed: {error}")
        finally:
            run.end()
            shutil.rmtree(home, ignore_errors=True)
        held = sorted(p.name for p in shop.iterdir())
        if held != sorted(harness.SHOP_FILES):
            faults.append(f"the shop folder holds {held}")
        for name, data in NEW_SHOP_FILES.items():
            if (shop / name).is_file() and (shop / name).read_bytes() != data:
                faults.append(f"{name} holds {(shop / name).read_bytes()!r}")
        return faults

    def test_making_a_new_shop(self):
        """Killed at each write, sync, rename, link, unlink and creating open of the making,
        and with each write and sync failed: the next start finishes the shop (or makes it)
        and leaves no scratch file and no marker behind."""
        template = Path(tempfile.mkdtemp(prefix="tw-kill-"))
        self.addCleanup(shutil.rmtree, template, ignore_errors=True)
        (template / "shop").mkdir()
        trace = ["-e", "trace=" + ",".join(KILL_SYSCALLS)]

        def paths(world):
            shop = world / "shop"
            names = list(harness.SHOP_FILES) + [f".{n}.new" for n in harness.SHOP_FILES]
            names.append(NEW_SHOP_MARKER)
            result = {str(shop), "."} | set(names) | {str(shop / n) for n in names}
            return [arg for path in sorted(result) for arg in ("-P", path)]

        filtered = [name for name in KILL_SYSCALLS if name not in UNFILTERED]
        clean_steps = []
        for wanted, step_paths in ((filtered, paths), (UNFILTERED, lambda world: [])):
            clean = self.copy(template)
            log = clean / "clean.trace"
            code = self.make_new_shop(clean, trace + step_paths(clean), log)
            self.assertEqual(code, 0, "the clean making ended with " + str(code) + ": " +
                             (clean / "program-output.txt").read_text(errors="replace")[-2000:])
            clean_steps += [(name, n, line,
                             opened_paths(clean, opened) if opened else step_paths)
                            for name, n, line, opened in steps(log, wanted, clean)
                            if name not in ("openat", "open", "creat") or "O_CREAT" in line]
            log.unlink()
            self.assertEqual(self.next_start_finishes_the_shop(clean), [],
                             "the clean making left no whole shop")
        kinds = {name for name, *_ in clean_steps}
        for kind in ("fsync", "openat"):
            self.assertIn(kind, kinds, f"no {kind} of the making was seen: {clean_steps}")
        self.assertTrue(kinds & {"rename", "renameat", "renameat2"},
                        f"no rename of the making was seen: {clean_steps}")

        kills = [(p, f"{name}:signal=SIGKILL:when={n}", line) for name, n, line, p in clean_steps]
        failures = [(p, f"{name}:error={error}:when={n}", f"{error} at {line}")
                    for name, n, line, p in clean_steps for error in FAILURES.get(name, ())]

        def problems_of(world, label, step_paths, inject, what):
            code = self.make_new_shop(world, trace + step_paths(world) +
                                      ["-e", f"inject={inject}"], world / "run.trace")
            (world / "run.trace").unlink(missing_ok=True)
            problems = []
            if label == "kill points" and code not in (-9, 137):
                problems.append(f"the program was not killed (exit code {code})")
            if label == "injected failures" and code == 0:
                problems.append("the program went on as if the step had worked")
            return problems + self.next_start_finishes_the_shop(world)

        report = self.each_kill_and_failure("making a new shop", template, kills, failures,
                                            problems_of)
        print("\n" + "\n".join(report), flush=True)
        self.assertFalse([r for r in report if r.startswith("  ")],
                         "a new shop was left half made:\n" + "\n".join(report))

    def each_kill_and_failure(self, title, template, kills, failures, problems_of):
        """Each kill point and each injected failure run on a fresh copy of `template`;
        `problems_of(world, label, paths, inject, what)` runs one and gives what went wrong.
        The report: per kind how many held, and under it each that did not, indented."""
        report = []
        for label, cases in (("kill points", kills), ("injected failures", failures)):
            held, faults = 0, []
            for paths, inject, what in cases:
                world = self.copy(template)
                problems = problems_of(world, label, paths, inject, what)
                if problems:
                    faults.append(f"  {what.strip()[:160]}\n    " + "\n    ".join(problems))
                else:
                    held += 1
                shutil.rmtree(world, ignore_errors=True)
            report.append(f"{title}: {label}: {held} held of {len(cases)}")
            if faults:
                report.append("\n".join(faults))
        self.figures.extend(r for r in report if not r.startswith("  "))
        return report

    def copy(self, template):
        world = Path(tempfile.mkdtemp(prefix="tw-run-"))
        shutil.rmtree(world)
        shutil.copytree(template, world, symlinks=True)
        self.addCleanup(shutil.rmtree, world, ignore_errors=True)
        return world

    def test_add_customer(self):
        self.round("add customer")

    def test_replace_customer(self):
        self.round("replace customer")

    def test_delete_customer(self):
        self.round("delete customer")

    def test_post_an_invoice(self):
        self.round("post an invoice")

    def test_enter_tax(self):
        self.round("Enter Tax")

    def test_delete_invoices(self):
        self.round("Delete Invoices")

    def test_replace_customer_in_a_linked_file(self):
        self.round("replace customer in a linked file", linked=True)


if __name__ == "__main__":
    harness.main()
