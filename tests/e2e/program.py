"""One run of the built program in a shop folder of its own, driven by the keyboard through
xdotool and read through its windows, its screenshots and its accessibility tree."""

import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import accessibility
from accessibility import children, find, has_state, is_dialog, is_showing, name, role, safe
from desktop_commands import DEFAULT_TIMEOUT, HarnessError, run, wait_until
from shops import keep_outputs, make_shop

KEY_DELAY_MS = 60       # between keystrokes of one xdotool call
SETTLE_SECONDS = 0.25   # after each keyboard action, so the program can react


def paths():
    """The module that holds the program's and the artifacts' paths, as harness.main() (or a
    script) set them from the command line."""
    import harness  # at the call: harness imports this module
    return harness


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
        self.binary = Path(binary) if binary else paths().BINARY
        self.log_path = paths().ARTIFACTS / f"{test_name}.log"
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
        artifacts = paths().ARTIFACTS
        path = artifacts / (f"{self.test_name}-{name}.png" if name else f"{self.test_name}.png")
        run("import", "-window", str(window), str(path))
        return path

    # the accessibility tree

    def accessible(self, timeout=DEFAULT_TIMEOUT):
        """The program's application node in the accessibility tree."""
        if self._app is not None:
            return self._app

        def find():
            self._check_running("the program in the accessibility tree")
            desktop = accessibility.pyatspi.Registry.getDesktop(0)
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
            node = find(top,
                        predicate=lambda n: has_state(n, accessibility.pyatspi.STATE_FOCUSED))
            if node is not None:
                return node
        return None

    def main_frame(self, timeout=DEFAULT_TIMEOUT):
        return self.wait_top_level(lambda n: role(n) == "frame" and name(n) == "TALLYWICK",
                                   "the main window in the accessibility tree", timeout)

