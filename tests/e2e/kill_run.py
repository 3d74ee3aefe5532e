"""The program started for the kill-point tests, under strace when given its options, and the
writing commands driven by keyboard as a user does, with short delays and without the
accessibility tree, so that the many runs stay fast."""

import os
import resource
import signal
import subprocess
import time

import harness
from harness import HarnessError, wait_until

KEY_DELAY_MS = "8"
POLL = 0.03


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
    # The prompt offers the stored rate, selected once its edit has the focus; selected here
    # again, so that a rate typed the moment the window is active can never join the offered one.
    run.key("End", "shift+Home")
    run.type("0.07")
    run.key("Return")


def delete_invoices(run):
    run.wait_active("TALLYWICK")
    run.key("alt+i", "d")
    run.wait_active("Delete Procedure")
    run.key("Tab", "Tab", "space")
    run.wait_active("Delete  All Invoices?")
    run.key("Return")


def start(run):
    run.wait_active("TALLYWICK")


def next_active(run, caption, seen):
    """Waits for a window of that caption that none of `seen` is (the chain's next prompt)."""
    def fresh():
        if not run.running():
            raise HarnessError(f"the program ended while waiting for {caption!r}")
        active = xdotool("getactivewindow").strip()
        return int(active) if active and int(active) in run.windows(caption) and \
            int(active) not in seen else None
    seen.add(wait_until(fresh, 15, f"a new window {caption!r}", interval=POLL))


def payments_command(item_key, caption, answers, closing=None, opening=False):
    """A command of the "Payments" menu: each of its prompts and then its question answered in
    turn (None: Enter on what is offered, or Yes), then its closing box."""
    def driver(run):
        run.wait_active("TALLYWICK")
        run.key("alt+y", item_key)
        seen = set()
        if opening:
            run.wait_active("Invoices Posted So Far")
            run.key("Return")
            next_active(run, caption, seen)
            run.key("Return")  # all open, as offered
        for typed in answers:
            next_active(run, caption, seen)
            if typed is not None:
                run.key("End", "shift+Home")
                run.type(typed)
            run.key("Return")
        # The closing box says what was recorded; a failed step shows the stop box instead,
        # which the round answers.
        if closing:
            shown = wait_until(lambda: not run.running() or run.windows("Error") or
                               run.windows(closing), 15, f"the window {closing!r}",
                               interval=POLL)
            if run.running() and not run.windows("Error") and shown:
                run.wait_active(closing)
                run.key("Return")
    return driver


def mode_ends(run):
    """A command-line mode: nothing to press; it is over when the program ends."""
    run.process.wait(60)


# (name, driver, the window still open once the command is done, or None)
COMMANDS = {
    "add customer": (add_customer, None),
    "replace customer": (replace_customer, None),
    "delete customer": (delete_customer, "Delete Procedure"),
    "post an invoice": (post_invoice, None),
    "Enter Tax": (enter_tax, None),
    "Delete Invoices": (delete_invoices, "Delete Procedure"),
    "replace customer in a linked file": (replace_customer, None),
    "finish kept copies at start": (start, None),
    "post an invoice to a journal": (post_invoice, None),
    "Delete Invoices with a journal": (delete_invoices, "Delete Procedure"),
    "Record Payment": (payments_command("r", "RECORD PAYMENT",
                                        ["A100", None, None, None, "5521", None],
                                        "Payment Recorded"), None),
    "the first Record Payment": (payments_command("r", "RECORD PAYMENT",
                                                  ["A100", "10", None, None, None, None],
                                                  "Payment Recorded", opening=True), None),
    "apply credit": (payments_command("c", "APPLY CREDIT", ["A100", None], "Credit Applied"),
                     None),
    "refund credit": (payments_command("f", "REFUND CREDIT", ["A100", None, None, None, None,
                                                              None], "Credit Refunded"), None),
    "void": (payments_command("v", "VOID", [None, None], "Record Voided"), None),
    "write off": (payments_command("w", "WRITE OFF", ["A100", None, None, None], "Written Off"),
                  None),
    "Enter Terms": (payments_command("t", "TERMS", [None, "45", None]), None),
    "record a payment": (mode_ends, None),
    "record a payment on a shop without a journal": (mode_ends, None),
}

# The words of the commands that run as a mode of the command line, in the shop folder.
MODE_WORDS = {
    "record a payment": ["--record-payment", ".", "A100", "12.50", "--date", "2027-01-02",
                         "--reference", "4411"],
    "record a payment on a shop without a journal": ["--record-payment", ".", "A100", "12.50",
                                                     "--opening", "open"],
}

