"""Printing on a real printer: a CUPS scheduler of the test's own (tests/e2e/scheduler.py) with
cups-pdf queues, chosen in the system's print dialog by keyboard. The invoice in two copies and the
report reach the scheduler as one job per copy, named "Invoice N" and "Invoice report", whose
documents (kept in its spool) carry the texts and pages printed, and cups-pdf makes a PDF of each.
The paper chosen for the invoice is where the report's dialog opens. A queue that rejects jobs
gives the printing failure message and no posting question; a paused queue takes the job and
holds it, and a box says so before the posting question. Nothing under /etc/cups or /run/cups
changes. The printed pages are kept as pictures."""

import time
import unittest
from pathlib import Path

import harness
import scheduler
from harness import Tallywick, make_shop, pdf_pages, pdf_text, pdf_to_png
import test_print

SYSTEM_FOLDERS = (Path("/etc/cups"), Path("/run/cups"))


def snapshot(folders):
    """Every entry under the folders with its kind, size and modification time."""
    entries = {}
    for folder in folders:
        if not folder.exists():
            entries[str(folder)] = None
            continue
        for path in [folder, *folder.rglob("*")]:
            try:
                status = path.lstat()
            except FileNotFoundError:
                continue
            entries[str(path)] = (status.st_mode, status.st_size, status.st_mtime_ns)
    return entries


def choose_printer(program, dialog, printer):
    """Picks `printer` in the print dialog's printer list with the arrow keys."""
    combo = harness.find(dialog, "combo box")
    if combo is None or not harness.has_state(combo, harness.pyatspi.STATE_FOCUSED):
        raise harness.HarnessError("the print dialog does not open on its printer list")
    program.key("Home")
    for _ in range(10):
        if harness.name(combo) == printer:
            return
        program.key("Down")
    raise harness.HarnessError(f"no printer {printer!r} in the print dialog's list")


def has_focus(program, role, name):
    """Whether the node with the keyboard focus has this role and name. (Qt marks the current
    page tab focused as well, so the first focused node found is not always the one.)"""
    return any(harness.role(node) == role and harness.name(node) == name
               for top in program.top_levels()
               for node in harness.walk(top, 20)
               if harness.has_state(node, harness.pyatspi.STATE_FOCUSED))


def set_copies(program, copies):
    """Opens the dialog's options with its "Options >>" button, tabs to the copy count and types
    `copies` over it, all by keyboard."""
    for _ in range(20):
        if has_focus(program, "push button", "Options >>"):
            program.key("space")
            break
        program.key("Tab")
    else:
        raise harness.HarnessError("Tab never reached the print dialog's Options button")
    for _ in range(40):
        if has_focus(program, "spin button", "Copies:"):
            program.key("ctrl+a")
            program.type(str(copies))
            return
        program.key("Tab")
    raise harness.HarnessError("Tab never reached the print dialog's copy count")


def choose_page_set(program, page_set):
    """Tabs to the dialog's page set (shown once its options are open) and picks `page_set`."""
    for _ in range(40):
        focused = [node for top in program.top_levels() for node in harness.walk(top, 20)
                   if harness.role(node) == "combo box" and
                   harness.has_state(node, harness.pyatspi.STATE_FOCUSED)]
        if focused and harness.name(focused[0]) == "All Pages":
            for _ in range(3):
                if harness.name(focused[0]) == page_set:
                    return
                program.key("Down")
            break
        program.key("Tab")
    raise harness.HarnessError(f"could not choose the page set {page_set!r} by keyboard")


def focused(program):
    return [node for top in program.top_levels() for node in harness.walk(top, 20)
            if harness.has_state(node, harness.pyatspi.STATE_FOCUSED)]


def paper_in_properties(program, shot, paper=None):
    """Opens the print dialog's "Properties" by keyboard and gives the paper its page opened on;
    with `paper`, then picks that paper in the list and keeps it with Enter, else leaves with
    Escape."""
    for _ in range(20):
        if has_focus(program, "push button", "Properties"):
            program.key("space")
            break
        program.key("Tab")
    else:
        raise harness.HarnessError("Tab never reached the print dialog's Properties button")
    program.wait_dialog("Printer Properties")
    for _ in range(30):
        combos = [node for node in focused(program) if harness.role(node) == "combo box"]
        if combos and harness.name(combos[0]) in ("A4", "Letter", "US Letter", "Legal"):
            break
        program.key("Tab")
    else:
        raise harness.HarnessError("Tab never reached the paper size in the printer's properties")
    combo = combos[0]
    opened_on = harness.name(combo)
    if paper is not None:
        program.key("Home")
        seen = []
        for _ in range(80):
            seen.append(harness.name(combo))
            if seen[-1] == paper:
                break
            program.key("Down")
        else:
            raise harness.HarnessError(f"no paper {paper!r} in the printer's properties: {seen}")
    program.screenshot(f"properties-{shot}")
    program.key("Return" if paper is not None else "Escape")
    program.wait_dialog_gone("Printer Properties")
    return opened_on


def print_on(program, printer, copies=1, menu_keys=("alt+p", "Down", "Return"), shot="invoice",
             paper=None):
    """Prints by keyboard on `printer`; with `paper`, picks it in the printer's properties.
    Gives the paper the dialog opened on."""
    program.key(*menu_keys)
    dialog = program.wait_dialog("Print")
    choose_printer(program, dialog, printer)
    shown = paper_in_properties(program, shot, paper)
    if copies != 1:
        set_copies(program, copies)
        # An option of the dialog's own that the job must carry.
        choose_page_set(program, "Odd Pages")
    program.screenshot(f"dialog-{shot}")
    # Enter presses the focused button, so the focus goes to "Print" first.
    for _ in range(20):
        if has_focus(program, "push button", "Print"):
            break
        program.key("Tab")
    else:
        raise harness.HarnessError("Tab never reached the print dialog's Print button")
    program.key("Return")
    return shown


def message_lines(dialog):
    return [line for text in harness.texts(dialog) for line in harness.lines(text) if line]


class PrintOnARealPrinter(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.system_before = snapshot(SYSTEM_FOLDERS)
        cls.scheduler = scheduler.Scheduler()
        cls.addClassCleanup(cls.check_system_untouched)
        cls.addClassCleanup(cls.scheduler.stop)
        cls.scheduler.start()
        cls.scheduler.add_pdf_printer("tw_pdf")
        cls.scheduler.add_pdf_printer("tw_closed")
        cls.scheduler.run("cupsreject", "tw_closed")
        cls.scheduler.add_pdf_printer("tw_paused")
        cls.scheduler.run("cupsdisable", "tw_paused")

    @classmethod
    def check_system_untouched(cls):
        after = snapshot(SYSTEM_FOLDERS)
        if after != cls.system_before:
            changed = sorted(k for k in set(after) | set(cls.system_before)
                             if after.get(k) != cls.system_before.get(k))
            raise AssertionError("the CUPS tests changed the system's folders: " +
                                 ", ".join(changed))

    def program(self, name, shop):
        program = Tallywick(name, shop=shop, keep_shop=True)
        program.extra_env = self.scheduler.env()
        return program

    def jobs_before(self):
        return {job for job, _ in self.scheduler.jobs("all")}

    def test_invoice_in_two_copies_and_the_report_reach_the_printer(self):
        shop = make_shop(files=test_print.SHOP)
        known = self.jobs_before()
        with self.program("cups_print", shop) as program:
            try:
                program.wait_window("^TALLYWICK$")
                program.main_frame()
                test_print.compose(program)
                self.assertEqual(print_on(program, "tw_pdf", copies=2, paper="US Letter"), "A4",
                                 "the queue's own paper comes first")
                program.wait_dialog("?")  # printed: the offer to post
                program.key("Return")  # Yes
                program.wait_dialog_gone("?")
                self.assertEqual(harness.read_bytes(shop / "win_f2.pas"), b"1002\r\n")

                shown = print_on(program, "tw_pdf", menu_keys=("alt+i", "r"), shot="report")
                self.assertEqual(shown, "US Letter", "the dialog opens on the paper chosen last")
                harness.wait_until(lambda: len(self.jobs_before() - known) >= 3,
                                   what="three jobs at the scheduler")
                self.assertTrue(program.running())
            finally:
                program.keep_shop = False

        jobs = sorted(self.jobs_before() - known)
        self.assertEqual(len(jobs), 3, "one job per copy and one for the report")
        self.scheduler.wait_jobs_done(jobs)
        self.assertEqual({queue for job, queue in self.scheduler.jobs("all") if job in jobs},
                         {"tw_pdf"})
        invoice_jobs, report_job = jobs[:2], jobs[2]
        self.assertEqual(self.scheduler.job_attribute(report_job, "job-name"), "Invoice report")
        self.assertEqual(self.scheduler.job_attribute(report_job, "media"), "Letter")
        for job in invoice_jobs:
            self.assertEqual(self.scheduler.job_attribute(job, "job-name"), "Invoice 1001")
            # The paper and the options chosen in the dialog travel with each job.
            self.assertEqual(self.scheduler.job_attribute(job, "media"), "Letter", f"job {job}")
            self.assertEqual(self.scheduler.job_attribute(job, "page-set"), "odd", f"job {job}")
            self.assertEqual(self.scheduler.job_attribute(job, "copies"), None,
                             "each copy is a job of its own")
            document = self.scheduler.job_document(job)
            self.assertEqual(pdf_pages(document), 1, f"job {job}")
            text = pdf_text(document)
            for expected in ("Harbor Hardware Co.", "Invoice Number: 1001", "Claw hammer, 16 oz",
                             "Manila rope, per foot", "$ 31.06"):
                self.assertIn(expected, text, f"job {job}")
        pdf_to_png(self.scheduler.job_document(invoice_jobs[0]), "cups_print-invoice-job")
        report = self.scheduler.job_document(report_job)
        self.assertEqual(pdf_pages(report), 1)
        report_text = pdf_text(report, layout=False)
        for expected in ("REPORT", "Harbor Hardware Co.", "1001", "Claw hammer, 16 oz",
                         "Manila rope, per foot"):
            self.assertIn(expected, report_text)
        pdf_to_png(report, "cups_print-report-job")

        # cups-pdf's own output: a PDF per job, named after it, its text drawn as glyphs.
        outputs = {job: [p for p in self.scheduler.output_folder().glob("*.pdf")
                         if p.stem.endswith(f"job_{job}")] for job in jobs}
        for job, files in outputs.items():
            self.assertEqual(len(files), 1, f"cups-pdf's output of job {job}: {files}")
            self.assertEqual(pdf_pages(files[0]), 1, f"job {job}")
        pdf_to_png(outputs[invoice_jobs[0]][0], "cups_print-invoice-cups-pdf")

    def test_a_queue_that_rejects_jobs_gives_the_failure_message_and_no_posting_question(self):
        shop = make_shop(files=test_print.SHOP)
        before = {name: harness.read_bytes(shop / name) for name in ("win_f2.pas", "win_f6.pas")}
        known = self.jobs_before()
        with self.program("cups_rejected", shop) as program:
            try:
                program.wait_window("^TALLYWICK$")
                program.main_frame()
                test_print.compose(program)
                for what, keys in (("invoice", ("alt+p", "Down", "Return")),
                                   ("report", ("alt+i", "r"))):
                    print_on(program, "tw_closed", menu_keys=keys, shot=what)
                    message = program.wait_dialog("ERROR")
                    program.screenshot(f"message-{what}")
                    lines = message_lines(message)
                    self.assertIn("Printing failed.", lines, what)
                    self.assertTrue(any("tw_closed" in line and "not accepting" in line
                                        for line in lines), f"{what}: {lines}")
                    program.key("Return")
                    program.wait_dialog_gone("ERROR")
                    time.sleep(1)
                    self.assertEqual([harness.name(n) for n in program.top_levels()
                                      if harness.is_dialog(n)], [], what)
                self.assertTrue(program.running())
                for name, data in before.items():
                    self.assertEqual(harness.read_bytes(shop / name), data, name + " changed")
            finally:
                program.keep_shop = False
        self.assertEqual(self.jobs_before(), known, "the rejecting queue holds no job")

    def test_a_paused_queue_takes_the_job_holds_it_and_says_so(self):
        shop = make_shop(files=test_print.SHOP)
        known = self.jobs_before()
        with self.program("cups_paused", shop) as program:
            try:
                program.wait_window("^TALLYWICK$")
                program.main_frame()
                test_print.compose(program)
                for what, keys, document in (
                        ("invoice", ("alt+p", "Down", "Return"), "Invoice 1001"),
                        ("report", ("alt+i", "r"), "Invoice report")):
                    print_on(program, "tw_paused", menu_keys=keys, shot=what)
                    message = program.wait_dialog("Printer Paused")
                    program.screenshot(f"message-{what}")
                    self.assertEqual(message_lines(message)[:2],
                                     ["The printer is paused.",
                                      f"{document} will print when the printer is resumed."])
                    program.key("Return")
                    program.wait_dialog_gone("Printer Paused")
                    if what == "invoice":
                        program.wait_dialog("?")  # the posting question comes after the box
                        program.key("n")
                        program.wait_dialog_gone("?")
                time.sleep(1)
                self.assertEqual([harness.name(n) for n in program.top_levels()
                                  if harness.is_dialog(n)], [], "nothing more is asked")
                self.assertEqual(harness.read_bytes(shop / "win_f2.pas"), b"1001\r\n")
            finally:
                program.keep_shop = False
        waiting = [job for job, queue in self.scheduler.jobs("not-completed") if job not in known]
        self.assertEqual(len(waiting), 2)
        self.assertEqual([self.scheduler.job_attribute(job, "job-name") for job in waiting],
                         ["Invoice 1001", "Invoice report"])
        self.assertIn("REPORT", pdf_text(self.scheduler.job_document(waiting[1]), layout=False))


if __name__ == "__main__":
    harness.main()
