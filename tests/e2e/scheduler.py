"""A CUPS scheduler of the tests' own: `cupsd -f` from a private ServerRoot in a temporary folder,
reached through a socket in that folder (CUPS_SERVER), with its PDF printers made by cups-pdf.

Every path the scheduler writes (spool, cache, state, logs, printcap) lies in the folder, so
nothing under /etc/cups or /run/cups changes and programs that are not given CUPS_SERVER still see
no printer. The spool keeps every job's document (PreserveJobFiles), so a test reads what the
program submitted as the d<job>-001 files.

cups-pdf reads its own settings from /etc/cups only, but it takes the same settings from its
queue's PPD file as well, so each queue gets a copy of cups-pdf's PPD whose defaults set its
output, spool and log folders. A PPD default must name one of its option's choices, and a choice's
name cannot hold a "/", so they are names relative to the backend's working directory, which is
the scheduler's: the temporary folder. The backend
runs as root only (it refuses otherwise), so these tests need root, as CI gives them.
"""

import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import harness

TOOLS = ("cupsd", "lpadmin", "lpinfo", "lpstat", "cupsreject", "cupsdisable", "pdftotext",
         "pdfinfo")
CUPS_PDF_BACKEND = Path("/usr/lib/cups/backend/cups-pdf")

# The folders cups-pdf is told to use, relative to the scheduler's working directory.
CUPS_PDF_FOLDERS = {"Out": "cups-pdf-out", "AnonDirName": "cups-pdf-out",
                    "Spool": "cups-pdf-spool", "Log": "cups-pdf-log", "GSTmp": "cups-pdf-tmp"}


def require():
    """Fails clearly, naming what is missing, unless a private scheduler with cups-pdf can run."""
    problems = []
    for tool in TOOLS:
        if shutil.which(tool) is None and not Path("/usr/sbin", tool).exists():
            problems.append(f"'{tool}' is not installed (Debian's cups, cups-client and "
                            "poppler-utils have it)")
    if not CUPS_PDF_BACKEND.exists():
        problems.append(f"{CUPS_PDF_BACKEND} is missing (Debian's printer-driver-cups-pdf)")
    if os.geteuid() != 0:
        problems.append("the CUPS tests must run as root: the cups-pdf backend runs only as root")
    if problems:
        raise harness.HarnessError("the CUPS tests cannot run:\n  " + "\n  ".join(problems))


def tool(name):
    found = shutil.which(name)
    return found if found else str(Path("/usr/sbin", name))


class Scheduler:
    """A running private cupsd; a context manager that stops it and removes its folder."""

    def __init__(self):
        require()
        # Under /tmp, not $TMPDIR: the socket's path must stay short.
        self.root = Path(tempfile.mkdtemp(prefix="tw-cups-", dir="/tmp"))
        # The filters run as the scheduler's user (lp) and must reach the spool inside.
        self.root.chmod(0o755)
        self.etc = self.root / "etc"
        self.spool = self.root / "spool"
        self.socket = self.root / "cups.sock"
        self.process = None
        self._log = None

    # lifecycle

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        for folder in ("etc/ppd", "etc/ssl", "spool/tmp", "cache", "run", "log",
                       *CUPS_PDF_FOLDERS.values()):
            (self.root / folder).mkdir(parents=True, exist_ok=True)
        r = self.root
        (self.etc / "cups-files.conf").write_text("\n".join([
            f"ServerRoot {r}/etc", f"RequestRoot {r}/spool", f"TempDir {r}/spool/tmp",
            f"CacheDir {r}/cache", f"StateDir {r}/run", f"ServerKeychain {r}/etc/ssl",
            f"AccessLog {r}/log/access_log", f"ErrorLog {r}/log/error_log",
            f"PageLog {r}/log/page_log", f"Printcap {r}/printcap", "FileDevice No", ""]))
        (self.etc / "cupsd.conf").write_text("\n".join([
            f"Listen {self.socket}", "LogLevel debug", "PreserveJobFiles Yes",
            "PreserveJobHistory Yes", "Browsing No", "WebInterface No", "DefaultAuthType None",
            # Every job's control file written at once, so a held job's attributes can be read.
            "DirtyCleanInterval 0",
            # A test's scheduler: whoever reaches its socket may do everything.
            "<Location />", "  Order allow,deny", "  Allow all", "</Location>",
            "<Policy default>", "  <Limit All>", "    Order deny,allow", "  </Limit>",
            "</Policy>", ""]))
        self._log = open(self.root / "log" / "cupsd.out", "wb")
        self.process = subprocess.Popen(
            [tool("cupsd"), "-f", "-c", str(self.etc / "cupsd.conf"),
             "-s", str(self.etc / "cups-files.conf")],
            cwd=self.root, stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT)

        def running():
            if self.process.poll() is not None:
                raise harness.HarnessError(
                    f"cupsd ended with exit code {self.process.returncode}: "
                    f"{(self.root / 'log' / 'cupsd.out').read_text(errors='replace')}")
            return self.socket.exists() and "is running" in self.run("lpstat", "-r", check=False)

        harness.wait_until(running, 20, "the private CUPS scheduler to answer")
        return self

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        self.process = None
        if self._log:
            self._log.close()
            self._log = None
        shutil.rmtree(self.root, ignore_errors=True)

    # talking to it

    def env(self):
        """The environment that sends a program's printing to this scheduler."""
        return {"CUPS_SERVER": str(self.socket)}

    def run(self, name, *args, check=True):
        env = dict(os.environ, CUPS_SERVER=str(self.socket), LC_ALL="C")
        result = subprocess.run([tool(name), *args], capture_output=True, text=True, env=env,
                                timeout=60, stdin=subprocess.DEVNULL)
        if check and result.returncode != 0:
            raise harness.HarnessError(f"{name} {' '.join(args)} failed ({result.returncode}): "
                                       f"{result.stderr}{result.stdout}")
        return result.stdout

    def cups_pdf_model(self):
        """cups-pdf's PPD as this scheduler lists it (lpinfo -m), with its options."""
        models = [line.split()[0] for line in self.run("lpinfo", "-m").splitlines()
                  if "CUPS-PDF_opt" in line]
        if not models:
            raise harness.HarnessError("the scheduler lists no cups-pdf model: is "
                                       "printer-driver-cups-pdf installed?")
        return models[0]

    def add_pdf_printer(self, name):
        """A cups-pdf queue that accepts jobs and writes its PDFs into output_folder()."""
        self.run("lpadmin", "-p", name, "-v", "cups-pdf:/", "-m", self.cups_pdf_model())
        ppd = self.etc / "ppd" / f"{name}.ppd"
        text = ppd.read_text(encoding="latin-1")
        options = "".join(
            f"*OpenUI *{key}/{key}: PickOne\n*Default{key}: {value}\n"
            f"*{key} {value}/{value}: \"\"\n*CloseUI: *{key}\n\n"
            for key, value in CUPS_PDF_FOLDERS.items())
        if "*CloseGroup: General" not in text:
            raise harness.HarnessError(f"{ppd} is not the cups-pdf PPD this test knows")
        patched = self.root / f"{name}.ppd"
        patched.write_text(text.replace("*CloseGroup: General", options + "*CloseGroup: General"),
                           encoding="latin-1")
        self.run("lpadmin", "-p", name, "-E", "-P", str(patched))
        return name

    def output_folder(self):
        return self.root / CUPS_PDF_FOLDERS["Out"]

    # what it did

    def jobs(self, which="all"):
        """[(job id, queue)] of the jobs lpstat lists (which: all, completed, not-completed)."""
        found = []
        for line in self.run("lpstat", "-W", which, "-o").splitlines():
            match = re.match(r"(\S+)-(\d+)\s", line)
            if match:
                found.append((int(match.group(2)), match.group(1)))
        return sorted(found)

    def wait_jobs_done(self, jobs, timeout=60):
        """Waits until every job of `jobs` (ids) is completed."""
        def done():
            completed = {job for job, _ in self.jobs("completed")}
            return set(jobs) <= completed

        harness.wait_until(done, timeout, f"jobs {sorted(jobs)} to be completed")

    def job_document(self, job):
        """The document the scheduler received for a job, as kept in its spool."""
        path = self.spool / f"d{job:05d}-001"
        if not path.exists():
            raise harness.HarnessError(f"no document of job {job} in {self.spool}: "
                                       f"{sorted(p.name for p in self.spool.iterdir())}")
        return path

    def job_attribute(self, job, name):
        """The first value of a job's attribute as its control file (c<job>) keeps it, or None.
        The file holds IPP attributes: a tag byte, the name's length and name, then the value's
        length and value, lengths in two bytes, big-endian."""
        data = (self.spool / f"c{job:05d}").read_bytes()
        key = len(name).to_bytes(2, "big") + name.encode()
        at = data.find(key)
        if at < 0:
            return None
        at += len(key)
        length = int.from_bytes(data[at:at + 2], "big")
        return data[at + 2:at + 2 + length].decode(errors="replace")

    def error_log(self):
        return (self.root / "log" / "error_log").read_text(errors="replace")
