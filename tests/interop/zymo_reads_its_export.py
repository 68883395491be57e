"""Both fixed points on a book of real recipes: the corpus imported into a
new book and exported (A), A imported into another new book and exported
again (B). B is A byte for byte: every field and every line of every text
came back, and nothing was added on the way (no style, no sections).

    zymo_reads_its_export.py TOOL CORPUS_DIR [MORE_FILES...]"""

import glob
import os
import subprocess
import sys
import tempfile


def export(tool, work, name, files):
    book = os.path.join(work, name)
    os.mkdir(book)
    run = subprocess.run([tool, book] + files, capture_output=True, text=True)
    if run.returncode != 0:
        print("MISMATCH: beerxml_tool exit %d: %s" % (run.returncode, run.stderr))
        sys.exit(1)
    with open(os.path.join(book, "book.xml"), "rb") as f:
        return f.read(), run.stdout.strip()


def main():
    tool, corpus = sys.argv[1], sys.argv[2]
    files = sorted(glob.glob(os.path.join(corpus, "*.xml")))
    files += [f for f in sys.argv[3:] if os.path.exists(f)]
    with tempfile.TemporaryDirectory() as work:
        first, said = export(tool, work, "a", files)
        path = os.path.join(work, "a.xml")
        with open(path, "wb") as f:
            f.write(first)
        again, said_again = export(tool, work, "b", [path])
        if again != first:
            a, b = first.split(b"\n"), again.split(b"\n")
            line = next(i for i in range(min(len(a), len(b))) if a[i] != b[i]) \
                if any(x != y for x, y in zip(a, b)) else min(len(a), len(b))
            print("MISMATCH: the second export differs at line %d:" % (line + 1))
            print("  first: ", a[line] if line < len(a) else "(end)")
            print("  second:", b[line] if line < len(b) else "(end)")
            sys.exit(1)
        print("first import %s; its export imported and exported again: %s, the same %d bytes"
              % (said, said_again, len(first)))


main()
