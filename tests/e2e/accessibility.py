"""The program as a screen reader sees it: nodes of the accessibility tree (AT-SPI), their roles,
names, states and texts, the menu bar and the dialogs, read safely while nodes come and go."""

import re

from desktop_commands import HarnessError

pyatspi = None  # imported by harness.require_tools(), so that a missing module is reported clearly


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
