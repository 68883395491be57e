"""Tables and memo files the engine writes, read field for field by
python3-dbfread and python3-dbf.

A line longer than 253 characters is stored in pieces joined by the soft
line end 0x8D LF: the peers' texts hold it, and with it taken out they are
the lines the engine hands out.

python3-dbf reads a memo text on to a double 0x1A, which this format does
not write, so its texts are compared up to the first 0x1A. It also cannot
read a memo field that holds the number 0, the "         0" an empty text
is stored as (it hands a str to its own decoder and raises TypeError). Of
such a record python3-dbf reads every other field, and the memo is read
through python3-dbfread instead: no error of python3-dbf is caught, so a
record it cannot read fails the test."""

import datetime
import json
import os
import subprocess
import sys
import tempfile

import dbf
from dbfread import DBF


def text_of(lines):
    return "".join(line + "\r\n" for line in lines)


# The soft line end 0x8D LF, as a cp437 reader decodes it: the engine stores a
# line longer than 253 characters as pieces joined by it.
SOFT_END = b"\x8d\n".decode("cp437")


def joined(text):
    """A peer's memo text with its soft line ends taken out: the lines as
    the engine hands them out. Every stored line is at most 253 long."""
    for line in text.replace(SOFT_END, "\r\n").split("\r\n"):
        check(len(line) <= 253, ("stored line too long", len(line)))
    return text.replace(SOFT_END, "")


def date_of(value):
    return None if value is None else datetime.date.fromisoformat(value)


def close(a, b):
    return abs(a - b) < 1e-9


def check(condition, what):
    if not condition:
        print("MISMATCH:", what)
        sys.exit(1)


def same(got, want, memo):
    """A peer's value against the engine's: texts trimmed, numbers within
    rounding, dates as dates, memo texts as their stored lines."""
    if isinstance(want, list):
        text = memo(got)
        # A long line reaches the peer in pieces, never cut or whole.
        if any(len(line) > 253 for line in want) and SOFT_END not in text:
            return False
        return joined(text) == text_of(want)
    if isinstance(want, str) and len(want) == 10 and want[4] == "-" and want[7] == "-":
        return got is not None and datetime.date(got.year, got.month, got.day) == date_of(want)
    if want is None:
        return not got
    if isinstance(want, str):
        return got.rstrip() == want
    return close(got, want)


def compare(peer, table, got_records, want_records, memo, name_of):
    check(len(got_records) == len(want_records),
          (peer, table, "record count", len(got_records), len(want_records)))
    for got, want in zip(got_records, want_records):
        for field, value in want.items():
            check(same(got[name_of(field)], value, memo),
                  (peer, table, field, got[name_of(field)], value))


def memo_with_dbfread(value):
    return value or ""


TABLES = (("ZYMORCP", "recipes"), ("ZYMOLOG", "logs"), ("ZYMOHOP", "hops"))


def dbfread_records(directory, table):
    return list(DBF(os.path.join(directory, table + ".DBF"), encoding="cp437"))


def read_with_dbfread(directory, expected):
    for table, key in TABLES:
        records = dbfread_records(directory, table)
        compare("dbfread", table, records, expected[key], memo_with_dbfread, lambda f: f)


class DbfRecord:
    """A python3-dbf record; its memo fields that hold the number 0 (an
    empty text, which python3-dbf cannot read) come from python3-dbfread's
    reading of the same record."""

    def __init__(self, record, empty_memos, dbfread_record):
        self.record = record
        self.empty_memos = empty_memos
        self.dbfread_record = dbfread_record

    def __getitem__(self, field):
        if field.upper() in self.empty_memos:
            return self.dbfread_record[field.upper()]
        return self.record[field]


def memo_with_dbf(value):
    if isinstance(value, bytes):
        value = value.decode("cp437")
    return (value or "").split("\x1a", 1)[0]


def read_with_dbf(directory, expected):
    for table, key in TABLES:
        opened = dbf.Table(os.path.join(directory, table + ".DBF"), codepage="cp437")
        opened.open(dbf.READ_ONLY)
        live = [r for r in opened if not dbf.is_deleted(r)]
        by_dbfread = dbfread_records(directory, table)
        check(len(live) == len(by_dbfread), ("dbf", table, "record count", len(live)))
        records = []
        for record, other, want in zip(live, by_dbfread, expected[key]):
            # An empty text is the memo number 0; a text is never an empty list.
            empty = {field for field, value in want.items() if value == []}
            records.append(DbfRecord(record, empty, other))
        compare("dbf", table, records, expected[key], memo_with_dbf, str.lower)
        opened.close()


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as directory:
        written = subprocess.run([tool, "write", directory], check=True, capture_output=True)
        expected = json.loads(written.stdout)
        read_with_dbfread(directory, expected)
        read_with_dbf(directory, expected)
    print("engine tables read by dbfread and dbf")


if __name__ == "__main__":
    main()
