"""BeerXML files other programs wrote (tests/exchange/corpus/, and brewtarget's
own shipped file when installed), imported into a new book by ZYMO, exported
by ZYMO and read by brewtarget headless: every recipe arrives, with its batch
size (within 0.01 L), boil time and efficiency as the original file gives
them, and nearly every hop, fermentable, yeast and misc row with the amount,
alpha, time, colour and use of the original.

    brewtarget_reads_corpus.py TOOL CORPUS_DIR [MORE_FILES...]

The originals are read here with Python's own XML parser, apart from ZYMO's.
A recipe whose name an earlier file had already is skipped by the import as
already in the book, and so here too. BeerXML 1.0 has no whirlpool use: ZYMO
writes a whirlpool hop as the late "Aroma" addition, and brewtarget names a
new row that clashes with one it ships "Name (1)". A misc whose name brewtarget
knows already (from its own data or an earlier row) keeps that one's use in
brewtarget: its use is checked in ZYMO's file instead."""

import glob
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# At least this share of each kind of ingredient row must arrive as it was.
ROWS_NEEDED = 0.95


def fail(what):
    print("MISMATCH:", what)
    sys.exit(1)


def text(node, tag):
    child = node.find(tag)
    return (child.text or "").strip() if child is not None else ""


def number(node, tag):
    try:
        return float(text(node, tag))
    except ValueError:
        return 0.0


def records(bytes_):
    """The RECIPE elements of a file whose top-level lists may stand side by
    side: the lists are wrapped after the declaration, as real readers do."""
    head = re.match(rb"(\xef\xbb\xbf)?\s*(<\?xml[^>]*\?>)?", bytes_)
    declared = re.search(rb'encoding="([^"]+)"', head.group(0) or b"")
    encoding = declared.group(1).decode() if declared else "utf-8"
    body = bytes_[head.end():].decode(encoding)
    root = ET.fromstring("<wrap>" + body + "</wrap>")
    found = []
    for node in root.iter():
        for child in node:
            if child.tag == "RECIPE" and (node.tag == "RECIPES" or node is root):
                found.append(child)
    return found


def expected(paths):
    recipes, seen = [], set()
    for path in paths:
        with open(path, "rb") as f:
            for r in records(f.read()):
                name = in_book(text(r, "NAME"), 50)
                if name in seen:
                    continue
                seen.add(name)
                recipes.append(r)
    return recipes


def bare(name):
    return re.sub(r" \(\d+\)$", "", name or "")


def in_book(name, width=None):
    """A name as the book keeps it: in the PC character set (others as ?),
    a recipe's name cut at a word to its field."""
    name = name.encode("cp437", errors="replace").decode("cp437")
    if width and len(name) > width:
        space = name.rfind(" ", 0, width + 1)
        name = (name[:space] if space > 0 else name[:width]).rstrip()
    return name


def hop_use(use):
    use = use.lower()
    return "aroma" if use in ("whirlpool", "") else use


def rows(db, kind, rid):
    table = {"hop": "hop", "fermentable": "fermentable", "yeast": "yeast", "misc": "misc"}[kind]
    return db.execute("select t.* from %s t join %s_in_recipe j on j.%s_id = t.id "
                      "where j.recipe_id = ?" % (table, table, table), (rid,)).fetchall()


def same_hop(want, got):
    return (abs(got["amount"] - number(want, "AMOUNT")) <= 0.0005
            and abs(got["alpha"] - number(want, "ALPHA")) <= 0.05
            and abs(got["time"] - number(want, "TIME")) <= 0.5
            and hop_use(got["use"]) == hop_use(text(want, "USE")))


def same_fermentable(want, got):
    return (abs(got["amount"] - number(want, "AMOUNT")) <= 0.005
            and abs(got["color"] - number(want, "COLOR")) <= 0.05)


def same_yeast(want, got):
    return abs(got["amount"] - number(want, "AMOUNT")) <= 0.0005


# Names of miscs whose use brewtarget takes from a misc it knows already.
KNOWN_MISCS = set()


def same_misc(want, got):
    use_kept = in_book(text(want, "NAME")) in KNOWN_MISCS or \
        got["use"].lower() == (text(want, "USE") or "Boil").lower()
    return (abs(got["amount"] - number(want, "AMOUNT")) <= 0.0005
            and abs(got["time"] - number(want, "TIME")) <= 0.5 and use_kept)


def misc_uses(recipe):
    node = recipe.find("MISCS")
    return [(text(m, "USE") or "Boil").lower() for m in (node if node is not None else [])]


def match(wants, gots, same, missed):
    """How many of `wants` find a row of their own among `gots`; the others
    are added to `missed` with the rows left."""
    left, matched = list(gots), 0
    for want in wants:
        for got in left:
            if bare(got["name"]) == in_book(text(want, "NAME")) or not text(want, "NAME"):
                if same(want, got):
                    left.remove(got)
                    matched += 1
                    break
        else:
            missed.append("%s %s, rows %s" % (in_book(text(want, "NAME")),
                                                ET.tostring(want, encoding="unicode")[:300],
                                                [dict(g) for g in left][:2]))
    return matched


def main():
    tool, corpus = sys.argv[1], sys.argv[2]
    files = sorted(glob.glob(os.path.join(corpus, "*.xml")))
    files += [f for f in sys.argv[3:] if os.path.exists(f)]
    with tempfile.TemporaryDirectory() as work:
        book = os.path.join(work, "book")
        os.mkdir(book)
        run = subprocess.run([tool, book] + files, capture_output=True, text=True)
        if run.returncode != 0:
            fail("beerxml_tool exit %d: %s" % (run.returncode, run.stderr))
        user_dir = os.path.join(work, "brewtarget")
        os.mkdir(user_dir)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=user_dir)
        bt = subprocess.run(["brewtarget", "--user-dir", user_dir, "--from-xml",
                             os.path.join(book, "book.xml")],
                            env=env, capture_output=True, text=True, timeout=120)
        if bt.returncode != 0:
            fail("brewtarget exit %d: %s" % (bt.returncode, bt.stderr[-2000:]))
        db = sqlite3.connect(os.path.join(user_dir, "database.sqlite"))
        db.row_factory = sqlite3.Row

        wanted = expected(files)
        shipped = sqlite3.connect("/usr/share/brewtarget/default_db.sqlite")
        seen = set(n for (n,) in shipped.execute("select name from misc"))
        for r in wanted:
            node = r.find("MISCS")
            for m in (node if node is not None else []):
                name = in_book(text(m, "NAME"))
                if name in seen:
                    KNOWN_MISCS.add(name)
                seen.add(name)
        with open(os.path.join(book, "book.xml"), "rb") as f:
            exported = {text(r, "NAME"): r for r in records(f.read())}
        for r in wanted:
            name = in_book(text(r, "NAME"), 50)
            if name in exported and misc_uses(exported[name]) != misc_uses(r):
                fail("%s misc uses %r in ZYMO's file, %r in the original"
                     % (name, misc_uses(exported[name]), misc_uses(r)))
        counts = {k: [0, 0] for k in ("hop", "fermentable", "yeast", "misc")}
        missed = {k: [] for k in counts}
        for r in wanted:
            name = in_book(text(r, "NAME"), 50)
            # brewtarget ships recipes of its own names: the import is the newest.
            found = db.execute("select * from recipe where name = ? and deleted = 0 "
                               "order by id desc", (name,)).fetchall()
            if not found:
                fail("recipe %r did not arrive" % name)
            got = found[0]
            if abs(got["batch_size"] - number(r, "BATCH_SIZE")) > 0.01:
                fail("%s batch %r, file %r" % (name, got["batch_size"], text(r, "BATCH_SIZE")))
            for field, column in (("BOIL_TIME", "boil_time"), ("EFFICIENCY", "efficiency")):
                if number(r, field) > 0 and abs(got[column] - number(r, field)) > 1e-6:
                    fail("%s %s %r, file %r" % (name, field, got[column], text(r, field)))
            for kind, list_tag, same in (("hop", "HOPS", same_hop),
                                         ("fermentable", "FERMENTABLES", same_fermentable),
                                         ("yeast", "YEASTS", same_yeast),
                                         ("misc", "MISCS", same_misc)):
                node = r.find(list_tag)
                wants = list(node) if node is not None else []
                counts[kind][0] += match(wants, rows(db, kind, got["id"]), same, missed[kind])
                counts[kind][1] += len(wants)
        for kind, (good, total) in counts.items():
            print("%s rows as in the original: %d of %d" % (kind, good, total))
            for m in missed[kind][:5]:
                print("  not as in the original:", m)
            if total and good < ROWS_NEEDED * total:
                fail("%s rows: only %d of %d as in the original" % (kind, good, total))
        print("brewtarget read %d recipes from %d files" % (len(wanted), len(files)))


main()
