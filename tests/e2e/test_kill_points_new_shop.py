"""The making of a new shop, killed and failed at every step it takes as the writing commands
are (the round of kill_rounds): the next start then finishes the shop (or makes it), and the
folder holds the seven files of a new shop and nothing else.
"""

import shutil
import tempfile
import time
from pathlib import Path

import harness
import kill_rounds
from harness import HarnessError, wait_until
from kill_run import POLL, Run, xdotool
from kill_worlds import (FAILURES, KILL_SYSCALLS, NEW_SHOP_FILES, NEW_SHOP_MARKER, UNFILTERED,
                         opened_paths, steps)


class KillPoints(kill_rounds.KillRounds):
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


if __name__ == "__main__":
    harness.main()
