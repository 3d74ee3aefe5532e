"""Drives the built TALLYWICK on a headless desktop the way a user and a screen reader do.

The keyboard goes through xdotool, the screen is read through the accessibility tree (AT-SPI) and
kept as screenshots; each program runs in a fresh shop directory of its own. This module does not
start the desktop itself: scripts/with-desktop.sh provides the display, window manager, D-Bus
session and accessibility bus, and ctest passes the program, the source tree and the folder for
screenshots on the command line (see tests/e2e/CMakeLists.txt).

A test file calls harness.main(), which checks the tools and runs its unittest cases.
"""

import configparser
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings
from pathlib import Path

# Set by main() from the command line.
BINARY = None
SOURCE_DIR = None
ARTIFACTS = None

SHOP_FILES = ("win_f1.pas", "win_f2.pas", "win_f3.pas", "win_f4.pas", "win_f5.pas",
              "win_f6.pas", "mylogo.bmp")

KEY_DELAY_MS = 60       # between keystrokes of one xdotool call
SETTLE_SECONDS = 0.25   # after each keyboard action, so the program can react
DEFAULT_TIMEOUT = 20.0

pyatspi = None  # imported by main(), so that a missing module is reported clearly


class HarnessError(AssertionError):
    """A failure of the desktop or of the program's start, reported as a test failure."""


def require_tools():
    """Fails clearly, naming what is missing, unless every tool and service the tests use is here."""
    global pyatspi
    problems = []
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    for tool in ("xdotool", "pdftotext", "pdftoppm", "pdfinfo", "import"):
        if shutil.which(tool) is None:
            problems.append(f"'{tool}' is not installed (scripts/setup-deps.sh installs it)")
    try:
        import pyatspi as module
        pyatspi = module
    except ImportError as error:
        problems.append(f"python module pyatspi cannot be imported by {sys.executable}: {error}"
                        " (Debian's /usr/bin/python3 with python3-pyatspi has it)")
    if not os.environ.get("DISPLAY"):
        problems.append("DISPLAY is not set: run the tests under scripts/with-desktop.sh")
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        problems.append("no D-Bus session: run the tests under scripts/with-desktop.sh")
    if problems:
        raise HarnessError("the end-to-end tests cannot run:\n  " + "\n  ".join(problems))


def main():
    """Entry point of every test file: test_x.py BINARY SOURCE_DIR ARTIFACTS_DIR."""
    global BINARY, SOURCE_DIR, ARTIFACTS
    if len(sys.argv) < 4:
        print(f"usage: {sys.argv[0]} path/to/tallywick source-dir artifacts-dir", file=sys.stderr)
        sys.exit(2)
    BINARY = Path(sys.argv[1]).resolve()
    SOURCE_DIR = Path(sys.argv[2]).resolve()
    ARTIFACTS = Path(sys.argv[3]).resolve()
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    try:
        require_tools()
        if not os.access(BINARY, os.X_OK):
            raise HarnessError(f"the program {BINARY} does not exist or cannot be run")
    except HarnessError as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
    program = unittest.main(argv=[sys.argv[0]], verbosity=2, exit=False, warnings=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)


def wait_until(predicate, timeout=DEFAULT_TIMEOUT, what="a condition", interval=0.1):
    """Polls until predicate() gives something true and returns it; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def run(*command, check=True, timeout=30):
    result = subprocess.run(command, capture_output=True, text=True, timeout=timeout,
                            stdin=subprocess.DEVNULL)
    if check and result.returncode != 0:
        raise HarnessError(f"{' '.join(command)} failed ({result.returncode}): {result.stderr}")
    return result.stdout


# ---------------------------------------------------------------- shop directories

def make_shop(omit=(), files=None, parent=None):
    """A fresh shop directory holding the demo shop's seven files, less those named in `omit`,
    with `files` (name -> bytes) written over or added. The caller removes it (Tallywick does)."""
    shop = Path(tempfile.mkdtemp(prefix="tw-shop-", dir=parent))
    for name in SHOP_FILES:
        if name not in omit:
            shutil.copyfile(SOURCE_DIR / "examples" / "shop" / name, shop / name)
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
    import stat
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


# ---------------------------------------------------------------- the program

class Tallywick:
    """One run of the program in its own shop directory, with a private HOME (the print dialog
    proposes "Invoice N.pdf" in the shop folder when printing to a file). Use as a context
    manager: leaving it ends the program if it still runs (only this process) and removes the
    temporary directories."""

    def __init__(self, test_name, shop=None, binary=None, keep_shop=False, args=()):
        self.test_name = test_name
        self.args = [str(arg) for arg in args]
        self.shop = Path(shop) if shop else make_shop()
        self.keep_shop = keep_shop
        self.home = Path(tempfile.mkdtemp(prefix="tw-home-"))
        self.binary = Path(binary) if binary else BINARY
        self.log_path = ARTIFACTS / f"{test_name}.log"
        self.process = None
        self._log = None
        self._app = None

    # Added to the program's environment when it starts (a test's own CUPS_SERVER, say); set it
    # on the object before starting the program.
    extra_env = {}

    # lifecycle

    def start(self):
        env = dict(os.environ)
        env.update(HOME=str(self.home), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
        env.pop("QT_ACCESSIBILITY", None)
        env.update(self.extra_env)
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen([str(self.binary), *self.args], cwd=self.shop, env=env,
                                        stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT)
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        if self._log:
            self._log.close()
            self._log = None
        shutil.rmtree(self.home, ignore_errors=True)
        keep_outputs(self.test_name, self.shop)
        if not self.keep_shop:
            shutil.rmtree(self.shop, ignore_errors=True)

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def output(self):
        self._log.flush()
        return self.log_path.read_text(errors="replace")

    def _check_running(self, what):
        if not self.running():
            raise HarnessError(f"the program ended with exit code {self.process.returncode} while "
                               f"waiting for {what}; its output:\n{self.output()}")

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """The exit code, once the program has ended; fails if it is still running."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"the program is still running {timeout:.0f} s later") from None

    def exit_through_menu(self, timeout=DEFAULT_TIMEOUT):
        """Chooses Exit on the Invoice menu from the keyboard; the exit code, once it has ended."""
        self.key("alt+i")
        self.key("x")
        return self.wait_exit(timeout)

    # windows (X11, through xdotool)

    def windows(self, title_regex=None):
        """Ids of this program's visible windows, optionally those whose title matches."""
        command = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.pid)]
        if title_regex is not None:
            command += ["--name", title_regex]
        return [int(w) for w in run(*command, check=False).split()]

    def wait_window(self, title_regex, timeout=DEFAULT_TIMEOUT):
        """The id of this program's first visible window whose title matches."""
        what = f"a window titled /{title_regex}/"

        def found():
            self._check_running(what)
            return self.windows(title_regex)

        return wait_until(found, timeout, what)[0]

    @staticmethod
    def geometry(window):
        """(x, y, width, height) of a window's own area, in screen pixels."""
        values = dict(line.split("=", 1)
                      for line in run("xdotool", "getwindowgeometry", "--shell", str(window)).split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    @staticmethod
    def title(window):
        return run("xdotool", "getwindowname", str(window)).rstrip("\n")

    @staticmethod
    def active_window():
        out = run("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out else None

    # the keyboard (goes to the window that has the focus, as a user's keys do)

    def key(self, *keys):
        """Presses each key in turn, in xdotool's names: "alt+a", "Return", "Escape", "Down"."""
        self._check_running(f"keys {keys}")
        run("xdotool", "key", "--clearmodifiers", "--delay", str(KEY_DELAY_MS), *keys)
        time.sleep(SETTLE_SECONDS)

    def type(self, text):
        self._check_running(f"typing {text!r}")
        run("xdotool", "type", "--clearmodifiers", "--delay", str(KEY_DELAY_MS), "--", text)
        time.sleep(SETTLE_SECONDS)

    # screenshots

    def screenshot(self, name=None, window="root"):
        """Saves the whole screen (or one window, by id) as ARTIFACTS/<test>[-name].png for a
        person to look at."""
        path = ARTIFACTS / (f"{self.test_name}-{name}.png" if name else f"{self.test_name}.png")
        run("import", "-window", str(window), str(path))
        return path

    # the accessibility tree

    def accessible(self, timeout=DEFAULT_TIMEOUT):
        """The program's application node in the accessibility tree."""
        if self._app is not None:
            return self._app

        def find():
            self._check_running("the program in the accessibility tree")
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                app = safe(lambda: desktop.getChildAtIndex(index))
                if app is not None and safe(app.get_process_id) == self.pid:
                    return app
            return None

        self._app = wait_until(find, timeout, "the program in the accessibility tree")
        return self._app

    def top_levels(self, roles=None):
        """The program's showing top-level windows (frame, dialogs, message boxes)."""
        app = self.accessible()
        found = []
        for node in children(app):
            if roles and role(node) not in roles:
                continue
            if is_showing(node):
                found.append(node)
        return found

    def wait_top_level(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        """The first showing top-level window for which predicate(node) is true."""
        def find():
            self._check_running(what)
            for node in self.top_levels():
                if safe(lambda: predicate(node)):
                    return node
            return None

        return wait_until(find, timeout, what)

    def wait_no_top_level(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        def gone():
            self._check_running(what)
            return not any(safe(lambda: predicate(node)) for node in self.top_levels())

        wait_until(gone, timeout, what)

    def wait_dialog(self, caption, timeout=DEFAULT_TIMEOUT):
        """The showing dialog or message box whose caption is `caption`."""
        return self.wait_top_level(lambda n: is_dialog(n) and name(n) == caption,
                                   f"a dialog captioned {caption!r}", timeout)

    def wait_dialog_gone(self, caption, timeout=DEFAULT_TIMEOUT):
        self.wait_no_top_level(lambda n: is_dialog(n) and name(n) == caption,
                               f"the dialog {caption!r} to close", timeout)

    def focused(self):
        """The node that has the keyboard focus, or None."""
        for top in self.top_levels():
            node = find(top, predicate=lambda n: has_state(n, pyatspi.STATE_FOCUSED))
            if node is not None:
                return node
        return None

    def main_frame(self, timeout=DEFAULT_TIMEOUT):
        return self.wait_top_level(lambda n: role(n) == "frame" and name(n) == "TALLYWICK",
                                   "the main window in the accessibility tree", timeout)


# ---------------------------------------------------------------- accessibility helpers

def safe(call):
    """The value of call(), or None when the node has gone away meanwhile."""
    try:
        return call()
    except Exception:  # a vanished node raises GLib or D-Bus errors of several kinds
        return None


def role(node):
    return safe(node.getRoleName) or ""


def name(node):
    return safe(lambda: node.name) or ""


def plain(text):
    """A menu or control text as a screen reader speaks it: mnemonic marks dropped."""
    return re.sub(r"&(.)", r"\1", text)


def children(node):
    count = safe(lambda: node.childCount) or 0
    result = []
    for index in range(count):
        child = safe(lambda: node.getChildAtIndex(index))
        if child is not None:
            result.append(child)
    return result


def walk(node, depth=12):
    """The node and every node below it, depth first, in the tree's order."""
    yield node
    if depth > 0:
        for child in children(node):
            yield from walk(child, depth - 1)


def find_all(node, role_name=None, name_is=None, predicate=None):
    found = []
    for candidate in walk(node):
        if role_name is not None and role(candidate) != role_name:
            continue
        if name_is is not None and plain(name(candidate)) != plain(name_is):
            continue
        if predicate is not None and not safe(lambda: predicate(candidate)):
            continue
        found.append(candidate)
    return found


def find(node, role_name=None, name_is=None, predicate=None):
    found = find_all(node, role_name, name_is, predicate)
    return found[0] if found else None


def has_state(node, state):
    states = safe(node.getState)
    return bool(states and states.contains(state))


def is_showing(node):
    return has_state(node, pyatspi.STATE_SHOWING)


def text_of(node):
    """A label's or an edit's text: its Text interface where it has one, else its name."""
    text = safe(node.queryText)
    if text is not None:
        content = safe(lambda: text.getText(0, -1))
        if content is not None:
            return content
    return name(node)


def texts(node):
    """Every label, text and button caption below `node`, in the tree's order."""
    wanted = {"label", "text", "static", "push button", "entry", "paragraph"}
    return [text_of(n) for n in walk(node) if role(n) in wanted]


def menu_bar(frame):
    bar = find(frame, "menu bar")
    if bar is None:
        raise HarnessError("the main window has no menu bar in the accessibility tree")
    return bar


def menus(frame):
    """The menu bar as [(pop-up text, [item text, ... "-" for a separator])], mnemonics dropped."""
    result = []
    for popup in children(menu_bar(frame)):
        items = []
        for menu in children(popup):
            for item in children(menu):
                items.append("-" if role(item) == "separator" else plain(name(item)))
        result.append((plain(name(popup)), items))
    return result


def is_dialog(node):
    return role(node) in ("dialog", "alert", "file chooser")


def lines(text):
    """A message's lines, whichever line ends it uses."""
    return re.split(r"\r\n|\r|\n", text)


# ---------------------------------------------------------------- desktop entries

def desktop_entry(path):
    """The [Desktop Entry] section of a .desktop file."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(path)
    return entry["Desktop Entry"]


def launcher_words(path):
    """The command line a launcher runs for a .desktop file: its Exec split by the entry's quoting
    rules, with no ~ expanded (a launcher expands none)."""
    return shlex.split(desktop_entry(path)["Exec"])


# ---------------------------------------------------------------- printed pages

def pdf_text(path, layout=True):
    """The text of a PDF as pdftotext gives it (in its physical layout unless told otherwise)."""
    return run("pdftotext", *(["-layout"] if layout else []), str(path), "-")


def pdf_words(path):
    """Every word of a PDF with its box in points: [(page, word, x_min, y_min, x_max, y_max)],
    y measured down from the top of the page."""
    html = run("pdftotext", "-bbox", str(path), "-")
    words, page = [], 0
    for line in html.splitlines():
        if "<page " in line:
            page += 1
        match = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                          r'yMax="([\d.]+)">(.*?)</word>', line)
        if match:
            x0, y0, x1, y1 = (float(v) for v in match.groups()[:4])
            word = (match.group(5).replace("&lt;", "<").replace("&gt;", ">")
                    .replace("&quot;", '"').replace("&amp;", "&"))
            words.append((page, word, x0, y0, x1, y1))
    return words


def pdf_pages(path):
    match = re.search(r"^Pages:\s+(\d+)", run("pdfinfo", str(path)), re.M)
    if not match:
        raise HarnessError(f"pdfinfo gives no page count for {path}")
    return int(match.group(1))


def pdf_to_png(path, stem, dpi=96):
    """Renders each page of a PDF as ARTIFACTS/<stem>-<n>.png for a person to look at."""
    run("pdftoppm", "-png", "-r", str(dpi), str(path), str(ARTIFACTS / stem), timeout=120)
    return sorted(ARTIFACTS.glob(f"{stem}-*.png"))
