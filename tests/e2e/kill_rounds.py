"""The round of kill points and injected failures that each writing command of the real program
is put through, shared by the kill-point tests. The program runs under strace, which kills it
with SIGKILL just before its Nth write, sync, rename, link, truncate, unlink or creating open of
the shop's files, or fails the Nth write with ENOSPC and with EIO, the Nth sync with EIO, and the
Nth link or creating open with ENOSPC. After each run every data file must hold exactly its
contents from before the command or from after a whole run of it, no backup may be lost (the
shop starts with a full set of earlier ones, so a rewrite also removes the oldest), and the next
start must come up without a message, after which the archive folder holds only kept copies of
posted invoices, each whole copy left under a scratch name given its name. The steps are
counted first in clean runs; each round prints how many kill points and injected failures held,
and how many kept copies the next start finished.
"""

import shutil
import tempfile
import time
import unittest
from pathlib import Path

from harness import HarnessError
from kill_run import COMMANDS, MODE_WORDS, POLL, Run, xdotool
from kill_worlds import (FAILURES, KILL_SYSCALLS, UNFILTERED, archive, backups, data_names,
                         is_whole_pdf, make_world, opened_paths, posted_numbers, state, steps,
                         traced_paths)


class KillRounds(unittest.TestCase):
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
        self.copy_box_shown = False
        home = Path(tempfile.mkdtemp(prefix="tw-home-", dir=world))
        run = Run(world / "shop", home, strace, log, file_limit, args=MODE_WORDS.get(command, ()))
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
                    self.copy_box_shown = True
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
            else:
                faults += self.archive_faults(result, state(world))
        return faults

    def archive_faults(self, killed, restarted):
        """What is wrong with the archive folder after the next start: it must hold only kept
        copies of posted invoices, and a whole copy left under a scratch name must have become
        its invoice's kept copy. Each copy so finished is counted."""
        faults = []
        posted = posted_numbers(restarted)
        held = archive(restarted)
        for name in held:
            if name.removesuffix(".pdf") not in posted:
                faults.append(f"archive/ holds {name}, no kept copy of a posted invoice")
        for name, (kind, data) in archive(killed).items():
            number = name.split(".", 1)[0]
            if kind != "file" or number not in posted or not is_whole_pdf(data):
                continue
            kept = held.get(f"{number}.pdf")
            if kept is None or not is_whole_pdf(kept[1]):
                faults.append(f"the whole copy archive/{name} did not become {number}.pdf")
            elif name != f"{number}.pdf" and f"{number}.pdf" not in archive(killed):
                self.finished += 1
        return faults

    # the whole round for one command

    def round(self, command, linked=False, kept=None, files=None):
        template = make_world(linked, archive=kept, files=files)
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
        kept_copies = {n for n in before.keys() | after.keys() if n.startswith("shop/archive/")}
        changed = [n for n in sorted(set(data_names(before)) | kept_copies)
                   if before.get(n) != after.get(n)]
        self.assertTrue(changed, f"{command!r} changed no data file and no kept copy")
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
            # The kept copy of a posted invoice is no data file: when it cannot be written or
            # made lasting (its folder's entry in the shop folder synced), the invoice stays
            # posted and a box says so, and the program goes on.
            if (label == "injected failures" and code == 0 and "/archive" not in what and
                    not self.copy_box_shown):
                problems.append("the program went on as if the step had worked")
            return problems

        report = self.each_kill_and_failure(command, template, kills, failures, problems_of)
        print(f"\n{command}: {len(clean_steps)} steps on the shop's files: " +
              ", ".join(label for *_, label in clean_steps), flush=True)
        print("\n".join(report), flush=True)
        self.assertFalse([r for r in report if r.startswith("  ")],
                         f"{command!r} lost or damaged data:\n" + "\n".join(report))

    def each_kill_and_failure(self, title, template, kills, failures, problems_of):
        """Each kill point and each injected failure run on a fresh copy of `template`;
        `problems_of(world, label, paths, inject, what)` runs one and gives what went wrong.
        The report: per kind how many held, and under it each that did not, indented."""
        report = []
        for label, cases in (("kill points", kills), ("injected failures", failures)):
            held, faults = 0, []
            self.finished = 0
            for paths, inject, what in cases:
                world = self.copy(template)
                problems = problems_of(world, label, paths, inject, what)
                if problems:
                    faults.append(f"  {what.strip()[:160]}\n    " + "\n    ".join(problems))
                else:
                    held += 1
                shutil.rmtree(world, ignore_errors=True)
            report.append(f"{title}: {label}: {held} held of {len(cases)}" +
                          (f"; whole kept copies under a scratch name finished at the next "
                           f"start: {self.finished}" if self.finished else ""))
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

