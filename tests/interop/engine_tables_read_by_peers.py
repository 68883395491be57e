"""Tables and memo files the engine writes, read field for field by
python3-dbfread and python3-dbf.

python3-dbf reads a memo text on to a double 0x1A, which this format does
not write, so its texts are compared up to the first 0x1A; it also cannot
read a memo field that holds the number 0 (it hands a str to its own
decoder), so such fields count as empty for it."""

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
        return memo(got) == text_of(want)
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


def read_with_dbfread(directory, expected):
    for table, key in (("ZYMORCP", "recipes"), ("ZYMOLOG", "logs"), ("ZYMOHOP", "hops")):
        records = list(DBF(os.path.join(directory, table + ".DBF"), encoding="cp437"))
        compare("dbfread", table, records, expected[key], memo_with_dbfread, lambda f: f)


class DbfRecord:
    """A python3-dbf record read field by field, memo errors caught."""

    def __init__(self, record):
        self.record = record

    def __getitem__(self, field):
        try:
            return self.record[field]
        except TypeError:
            return ""


def memo_with_dbf(value):
    if isinstance(value, bytes):
        value = value.decode("cp437")
    return (value or "").split("\x1a", 1)[0]


def read_with_dbf(directory, expected):
    for table, key in (("ZYMORCP", "recipes"), ("ZYMOLOG", "logs"), ("ZYMOHOP", "hops")):
        opened = dbf.Table(os.path.join(directory, table + ".DBF"), codepage="cp437")
        opened.open(dbf.READ_ONLY)
        records = [DbfRecord(r) for r in opened if not dbf.is_deleted(r)]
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
