"""Tables other dBASE tools write open in the engine: one written by
python3-dbf (memo texts ended by two 0x1A, empty memo fields of 10 blanks)
and one built byte by byte the way other dBASE III writers lay it out. The
engine reads their fields and memo texts and builds an index over them."""

import datetime
import json
import os
import struct
import subprocess
import sys
import tempfile

import dbf


def check(condition, what):
    if not condition:
        print("MISMATCH:", what)
        sys.exit(1)


def engine_lines(text):
    """The lines the engine's memo reader hands out for a text dbf stored
    (dbf gives even an empty text a block: its end markers end one line)."""
    return text.split("\r\n")


def run(tool, directory, layout):
    done = subprocess.run([tool, "read", directory, layout], capture_output=True)
    check(done.returncode == 0, ("engine refused the table", done.stderr))
    return json.loads(done.stdout)


def recipes_from_dbf(tool, directory):
    rows = [
        (3, "Stout", "Dark", 5.0, 4, "Extract", 1.06, 1.015, "Roast barley.\r\nBoil.\r\n"),
        (1, "Bitter", "Ale", 5.5, 2, "All grain", 1.04, 1.01, ""),
        (2, "Amber", "Ale", 6.0, 3, "All grain", 1.05, 1.012, "One line, no line end"),
        (4, "Porter", "Dark", 5.0, 4, "Extract", 1.055, 1.014, ("x" * 70 + "\r\n") * 20),
    ]
    table = dbf.Table(os.path.join(directory, "FOREIGN.DBF"),
                      "ID_RCP N(5,0); NAM_RCP C(50); CAT_RCP C(15); QTY_RCP N(4,1); "
                      "TME_AGE_WK N(2,0); TXT_METHOD C(15); AVG_SG N(5,3); AVG_FG N(5,3); TXT_RCP M",
                      dbf_type="db3", codepage="cp437")
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    table.close()
    got = run(tool, directory, "recipe")
    check(len(got["records"]) == len(rows), "record count")
    for record, row in zip(got["records"], rows):
        check(record["ID_RCP"] == row[0], ("ID_RCP", record, row))
        check(record["NAM_RCP"] == row[1], ("NAM_RCP", record, row))
        check(abs(record["QTY_RCP"] - row[3]) < 1e-9, ("QTY_RCP", record, row))
        check(abs(record["AVG_SG"] - row[6]) < 1e-9, ("AVG_SG", record, row))
        check(record["TXT_RCP"] == engine_lines(row[8]), ("TXT_RCP", record["TXT_RCP"], row[8]))
    by_name = [row[0] for row in sorted(rows, key=lambda r: r[1])]
    check(got["name_order"] == by_name, ("name order", got["name_order"], by_name))


def logs_by_hand(tool, directory):
    fields = [("ID_LOG", "N", 5, 0), ("ID_RCP", "N", 5, 0), ("DTE_ST", "D", 8, 0),
              ("ST_GRAV", "N", 5, 3), ("DTE_END", "D", 8, 0), ("END_GRAV", "N", 5, 3),
              ("QTY_HOP_IB", "N", 4, 2), ("TXT_LOG", "M", 10, 0)]
    # The soft line end 0x8D LF wraps a paragraph: the engine reads it as one line.
    texts = [b"First brew.\r\nWent well.\r\n\x1a\x1a", None,
             b"Soft \x8d\nline end\r\n\x1a\x1a"]
    rows = [(1, 7, "19920310", 1.05, "19920401", 1.01, 9.5),
            (2, 7, "19930102", 1.048, "        ", 1.012, 0.0),
            (3, 8, "        ", 1.04, "        ", 1.0, 1.25)]
    memo = bytearray(512)
    blocks = []
    for text in texts:
        if text is None:
            blocks.append(None)
            continue
        while len(memo) % 512:
            memo.append(0)
        blocks.append(len(memo) // 512)
        memo += text
    struct.pack_into("<I", memo, 0, (len(memo) + 511) // 512)
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 * (len(fields) + 1) + 1
    today = datetime.date.today()
    header = bytearray(struct.pack("<BBBBIHH20x", 0x83, today.year - 1900, today.month,
                                   today.day, len(rows), header_length, record_length))
    for name, kind, width, decimals in fields:
        header += struct.pack("<11sc4xBB14x", name.encode(), kind.encode(), width, decimals)
    header += b"\r"
    body = bytearray()
    for row, block in zip(rows, blocks):
        body += b" " + ("%5d%5d%s%5.3f%s%5.3f%4.2f" % row).encode()
        body += (b" " * 10) if block is None else ("%10d" % block).encode()
    with open(os.path.join(directory, "FOREIGN.DBF"), "wb") as out:
        out.write(header + body + b"\x1a")
    with open(os.path.join(directory, "FOREIGN.DBT"), "wb") as out:
        out.write(memo)
    got = run(tool, directory, "log")
    want_texts = [["First brew.", "Went well.", ""], [], ["Soft line end", ""]]
    for record, row, lines in zip(got["records"], rows, want_texts):
        check(record["ID_LOG"] == row[0], ("ID_LOG", record, row))
        start = None if row[2].strip() == "" else "%s-%s-%s" % (row[2][:4], row[2][4:6], row[2][6:])
        check(record["DTE_ST"] == start, ("DTE_ST", record, row))
        check(abs(record["QTY_HOP_IBU"] - row[6]) < 1e-9, ("QTY_HOP_IBU", record, row))
        check(record["TXT_LOG"] == lines, ("TXT_LOG", record, lines))
    # Descending by recipe, then start date: recipe 8 first, then 7's newest.
    check(got["name_order"] == [3, 2, 1], ("descending order", got["name_order"]))


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as directory:
        recipes_from_dbf(tool, directory)
    with tempfile.TemporaryDirectory() as directory:
        logs_by_hand(tool, directory)
    print("tables of dbf and of a hand-built writer read by the engine")


if __name__ == "__main__":
    main()
