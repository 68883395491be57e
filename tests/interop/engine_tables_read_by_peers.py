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


def read_with_dbfread(directory, expected):
    recipes = list(DBF(os.path.join(directory, "ZYMORCP.DBF"), encoding="cp437"))
    check(len(recipes) == len(expected["recipes"]), "dbfread recipe count")
    for got, want in zip(recipes, expected["recipes"]):
        check(got["ID_RCP"] == want["ID_RCP"], ("dbfread ID_RCP", got, want))
        check(got["NAM_RCP"] == want["NAM_RCP"], ("dbfread NAM_RCP", got, want))
        check(close(got["QTY_RCP"], want["QTY_RCP"]), ("dbfread QTY_RCP", got, want))
        check(got["TME_AGE_WK"] == want["TME_AGE_WK"], ("dbfread TME_AGE_WK", got, want))
        check(close(got["AVG_SG"], want["AVG_SG"]), ("dbfread AVG_SG", got, want))
        memo = got["TXT_RCP"] or ""
        check(memo == text_of(want["TXT_RCP"]), ("dbfread TXT_RCP", memo, want))
    logs = list(DBF(os.path.join(directory, "ZYMOLOG.DBF"), encoding="cp437"))
    check(len(logs) == len(expected["logs"]), "dbfread log count")
    for got, want in zip(logs, expected["logs"]):
        check(got["ID_LOG"] == want["ID_LOG"], ("dbfread ID_LOG", got, want))
        check(got["DTE_ST"] == date_of(want["DTE_ST"]), ("dbfread DTE_ST", got, want))
        check(got["DTE_END"] == date_of(want["DTE_END"]), ("dbfread DTE_END", got, want))
        check(close(got["QTY_HOP_IB"], want["QTY_HOP_IBU"]), ("dbfread QTY_HOP_IB", got, want))
        check(got["TXT_LOG"] == text_of(want["TXT_LOG"]), ("dbfread TXT_LOG", got, want))
    hops = list(DBF(os.path.join(directory, "ZYMOHOP.DBF"), encoding="cp437"))
    check([(h["NAM_HOP"], h["TME_BOIL"]) for h in hops] ==
          [(h["NAM_HOP"], h["TME_BOIL"]) for h in expected["hops"]], "dbfread hops")
    for got, want in zip(hops, expected["hops"]):
        check(close(got["QTY_OZ"], want["QTY_OZ"]), ("dbfread QTY_OZ", got, want))


def memo_with_dbf(record, field):
    try:
        value = record[field]
    except TypeError:
        return ""
    if isinstance(value, bytes):
        value = value.decode("cp437")
    value = value or ""
    return value.split("\x1a", 1)[0]


def live_records(path):
    table = dbf.Table(path, codepage="cp437")
    table.open(dbf.READ_ONLY)
    records = [r for r in table if not dbf.is_deleted(r)]
    return table, records


def read_with_dbf(directory, expected):
    table, recipes = live_records(os.path.join(directory, "ZYMORCP.DBF"))
    check(len(recipes) == len(expected["recipes"]), "dbf recipe count")
    for got, want in zip(recipes, expected["recipes"]):
        check(got["id_rcp"] == want["ID_RCP"], ("dbf ID_RCP", want))
        check(got["nam_rcp"].rstrip() == want["NAM_RCP"], ("dbf NAM_RCP", want))
        check(close(got["qty_rcp"], want["QTY_RCP"]), ("dbf QTY_RCP", want))
        check(got["tme_age_wk"] == want["TME_AGE_WK"], ("dbf TME_AGE_WK", want))
        check(close(got["avg_sg"], want["AVG_SG"]), ("dbf AVG_SG", want))
        check(memo_with_dbf(got, "txt_rcp") == text_of(want["TXT_RCP"]), ("dbf TXT_RCP", want))
    table.close()
    table, logs = live_records(os.path.join(directory, "ZYMOLOG.DBF"))
    for got, want in zip(logs, expected["logs"]):
        check(got["id_log"] == want["ID_LOG"], ("dbf ID_LOG", want))
        start = got["dte_st"]
        check((None if not start else datetime.date(start.year, start.month, start.day)) ==
              date_of(want["DTE_ST"]), ("dbf DTE_ST", start, want))
        check(close(got["qty_hop_ib"], want["QTY_HOP_IBU"]), ("dbf QTY_HOP_IB", want))
        check(memo_with_dbf(got, "txt_log") == text_of(want["TXT_LOG"]), ("dbf TXT_LOG", want))
    check(len(logs) == len(expected["logs"]), "dbf log count")
    table.close()
    table, hops = live_records(os.path.join(directory, "ZYMOHOP.DBF"))
    check([(h["nam_hop"].rstrip(), h["tme_boil"]) for h in hops] ==
          [(h["NAM_HOP"], h["TME_BOIL"]) for h in expected["hops"]], "dbf hops")
    table.close()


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
