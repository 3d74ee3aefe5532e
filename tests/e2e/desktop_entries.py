"""The desktop entries the package installs, read as a launcher reads them."""

import configparser
import shlex


def desktop_entry(path):
    """The [Desktop Entry] section of a .desktop file."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(path)
    return entry["Desktop Entry"]


def launcher_words(path):
    """The command line a launcher runs for a .desktop file: its Exec split by the entry's quoting
    rules, with no ~ expanded (a launcher expands none)."""
    return shlex.split(desktop_entry(path)["Exec"])
