"""ZYMO's BeerXML export imported by brewtarget, headless: every recipe is in
its database with its name, type, batch size in litres, gravities, notes and
hops (name, alpha, amount, time).

    brewtarget_reads_export.py TOOL            the tool builds a book, exports it
                                               and says what a reader must find
    brewtarget_reads_export.py XML EXPECTED    a file exported some other way
                                               (the tmux test) and its JSON

brewtarget keeps its own hop records and names a new one that clashes with
one it ships "Name (1)", so a hop's name is compared without that suffix."""

import json
import os
import re
import sqlite3
import subprocess
import sys
import tempfile


def check(condition, what):
    if not condition:
        print("MISMATCH:", what)
        sys.exit(1)


def close(a, b, tolerance):
    return abs(float(a) - float(b)) <= tolerance


def brewtarget_import(xml, user_dir):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=user_dir)
    run = subprocess.run(["brewtarget", "--user-dir", user_dir, "--from-xml", xml],
                         env=env, capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, "brewtarget exit %d: %s" % (run.returncode, run.stderr[-2000:]))
    return sqlite3.connect(os.path.join(user_dir, "database.sqlite"))


def compare(db, expected):
    for want in expected:
        rows = db.execute("select id, type, batch_size, og, fg, notes from recipe "
                          "where name = ? and deleted = 0", (want["name"],)).fetchall()
        check(len(rows) == 1, "recipe %r found %d times" % (want["name"], len(rows)))
        rid, rtype, batch, og, fg, notes = rows[0]
        check(rtype == want["type"], "%s type %r" % (want["name"], rtype))
        check(close(batch, want["batch_l"], 0.01), "%s batch %r" % (want["name"], batch))
        check(close(og, want["og"], 0.0005), "%s og %r" % (want["name"], og))
        check(close(fg, want["fg"], 0.0005), "%s fg %r" % (want["name"], fg))
        check((notes or "") == want["notes"], "%s notes %r" % (want["name"], notes))
        hops = db.execute("select h.name, h.alpha, h.amount, h.time from hop h "
                          "join hop_in_recipe hr on hr.hop_id = h.id "
                          "where hr.recipe_id = ? order by h.time desc", (rid,)).fetchall()
        check(len(hops) == len(want["hops"]), "%s has %d hops" % (want["name"], len(hops)))
        for got, hop in zip(hops, sorted(want["hops"], key=lambda h: -h["time"])):
            name, alpha, amount, time = got
            check(re.sub(r" \(\d+\)$", "", name) == hop["name"], "hop name %r" % name)
            check(close(alpha, hop["alpha"], 0.05), "%s alpha %r" % (name, alpha))
            check(close(amount, hop["kg"], 0.00001), "%s amount %r" % (name, amount))
            check(close(time, hop["time"], 0.01), "%s time %r" % (name, time))


def main():
    with tempfile.TemporaryDirectory() as work:
        if len(sys.argv) == 2:
            book = os.path.join(work, "book")
            os.mkdir(book)
            run = subprocess.run([sys.argv[1], book], capture_output=True, text=True)
            check(run.returncode == 0, "beerxml_tool exit %d: %s" % (run.returncode, run.stderr))
            xml, expected = os.path.join(book, "book.xml"), json.loads(run.stdout)
        else:
            xml = sys.argv[1]
            with open(sys.argv[2], encoding="utf-8") as f:
                expected = json.load(f)
        user_dir = os.path.join(work, "brewtarget")
        os.mkdir(user_dir)
        db = brewtarget_import(xml, user_dir)
        compare(db, expected)
        print("brewtarget read %d recipes" % len(expected))


main()
