"""The command-line tools of the desktop run from the end-to-end tests, the waiting on the
desktop and the program, and the failure both report when the desktop does not answer."""

import subprocess
import time

DEFAULT_TIMEOUT = 20.0


class HarnessError(AssertionError):
    """A failure of the desktop or of the program's start, reported as a test failure."""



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

