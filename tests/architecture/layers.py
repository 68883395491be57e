"""The layers of src/ and what each may include: the one table of them.

Every folder of src/ that holds code has a row naming the folders it may
include from besides itself; what those may include is allowed too. A folder
without a row, an #include "..." that reaches a folder its row does not allow,
or a CMake link line that does, is a failure. The link lines come from the
build itself (targets.txt, written by tests/architecture/CMakeLists.txt), so
the table and the libraries cannot drift apart unnoticed.

    python3 layers.py SRC_DIR TARGETS_FILE
"""

import os
import re
import sys

# Lowest first. "ui" stands for the framework the layers above use whole: its
# rooms but the terminal backend, which only the shell and main.cpp reach.
# io/ is the road to the operating system and base/ the rules every layer
# shares (the one clock among them), beneath both ui/ and store/.
LAYERS = {
    "io": [],
    "base": ["io"],
    "brewing": ["base"],
    "ui/screen": ["base"],
    "ui/core": ["ui/screen"],
    "ui/controls": ["ui/core"],
    "ui/editor": ["ui/controls"],
    "ui/dialogs": ["ui/controls"],
    "ui/terminal": ["ui/screen"],
    "store/engine": ["base"],
    "store": ["store/engine"],
    "input": ["ui", "store/engine"],
    "accessories": ["ui"],
    "recipes": ["brewing", "input", "store", "ui"],
    "tools": ["recipes"],
    "log": ["tools"],
    "exchange": ["recipes"],
    "shell": ["accessories", "exchange", "log", "ui/terminal"],
    ".": ["shell"],  # main.cpp
}
GROUPS = {"ui": ["ui/screen", "ui/core", "ui/controls", "ui/editor", "ui/dialogs"]}

# Only these files ask the system for the time of day: everything else takes
# "today" and "now" from the clock it is handed, so tests can pin it.
CLOCK_FILES = {"base/clock.cpp"}
CLOCK_CALL = re.compile(r"std::time\(|(?<![\w:])time\(|\blocaltime|\bgmtime|\bclock_gettime|system_clock")

# Only io/ calls the operating system for files, directories, locks and child
# processes, so that the doubles in tests/support reach every one of them.
# The terminal backend keeps its terminal calls (modes, reads and writes on
# the tty, signals) and, named here, the few of these it needs itself.
SYSTEM_FOLDER = "io"
SYSTEM_ALLOWED = {
    # The self-pipe that wakes the input wait when a signal arrives.
    "ui/terminal/terminal_restore.cpp": {"pipe2"},
}
SYSTEM_CALL = re.compile(
    r"(?<![\w.>])(?:(?:std)?::)?"
    r"(open|openat|creat|fopen|opendir|readdir|mkdir|rmdir|rename|renameat|unlink|unlinkat"
    r"|stat|lstat|access|realpath|getcwd|chdir|fchdir|flock|fcntl|lockf"
    r"|fork|vfork|exec[lv]p?e?|posix_spawnp?|system|popen|pipe2?|waitpid|kill)\s*\("
)
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')

# Above store/ a window asks store/tables.h and its neighbours for a listing,
# a seek or a save; it never moves the engine's record pointer or writes
# through it, or the store's rules (halting, memo first, key orders) would be
# spread over every window again. A view's own Select() is no engine call:
# only a receiver that is the engine counts, by the names the code gives it.
ENGINE_FOLDERS = {"store", "store/engine"}
ENGINE_CALLS = "Select|GoTop|GoBottom|SKIP|FIND|GO|SET_ORDER_TO|Append|Replace|DeleteRec|Pack|Zap"
ENGINE_NAMES = {"engine", "engine_"}
ENGINE_BINDING = re.compile(
    r"\bEngine\s*(?:&&?|\*)\s*(\w+)|\bauto\s*(?:&&?|\*)\s*(\w+)\s*=[^;]*\b(?:Get)?Engine\(\)"
)

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def Allowed(layers, groups):
    """Folder -> every folder it may include (itself and all below)."""
    memo = {}

    def Expand(name, seen):
        if name in memo:
            return memo[name]
        if name in seen:
            raise ValueError("the layer table loops through " + name)
        reach = {name}
        for below in layers.get(name, []):
            for folder in groups.get(below, [below]):
                reach |= Expand(folder, seen | {name})
        memo[name] = reach
        return reach

    return {name: Expand(name, set()) for name in layers}


def Folder(path, src):
    return os.path.relpath(os.path.dirname(path), src)


def Sources(src):
    """(path, path relative to src, text) of every source file under src, in order."""
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(root, name)
                with open(path, encoding="latin-1") as f:
                    yield path, os.path.relpath(path, src), f.read()


def CheckIncludes(src, layers=LAYERS, groups=GROUPS):
    """Failures of the #include lines of every source file under src."""
    allowed = Allowed(layers, groups)
    failures = []
    for path, rel, text in Sources(src):
        folder = Folder(path, src)
        if folder not in layers:
            failures.append(f"{rel}: the folder {folder}/ has no row in the layer table")
            continue
        for match in INCLUDE.finditer(text):
            include = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            if not os.path.isfile(os.path.join(src, include)):
                failures.append(f'{rel}:{line}: "{include}" is not a path under src/')
                continue
            target = os.path.dirname(include) or "."
            if target not in allowed[folder]:
                failures.append(f'{rel}:{line}: {folder}/ may not include "{include}"')
    return failures


def CheckClock(src, allowed=CLOCK_FILES):
    """Failures: a call for the time of day outside the clock module."""
    failures = []
    for _, rel, text in Sources(src):
        if rel in allowed:
            continue
        for number, line in enumerate(text.splitlines(), 1):
            if CLOCK_CALL.search(line.split("//", 1)[0]):
                failures.append(f"{rel}:{number}: asks the system for the time; take it from base/clock.h")
    return failures


def CheckSystemCalls(src, folder=SYSTEM_FOLDER, allowed=SYSTEM_ALLOWED):
    """Failures: a file, directory, lock or process call of the system outside io/."""
    failures = []
    for path, rel, text in Sources(src):
        if Folder(path, src) == folder:
            continue
        for number, line in enumerate(text.splitlines(), 1):
            code = STRING.sub('""', line.split("//", 1)[0])
            for match in SYSTEM_CALL.finditer(code):
                if match.group(1) not in allowed.get(rel, set()):
                    failures.append(
                        f"{rel}:{number}: calls {match.group(1)}() of the system; go through io/file.h"
                    )
    return failures


def CheckEngineCalls(src, folders=ENGINE_FOLDERS):
    """Failures: engine navigation or a write through the engine above store/."""
    failures = []
    for path, rel, text in Sources(src):
        if Folder(path, src) in folders:
            continue
        lines = [STRING.sub('""', line.split("//", 1)[0]) for line in text.splitlines()]
        names = set(ENGINE_NAMES)
        for line in lines:
            for match in ENGINE_BINDING.finditer(line):
                names.add(match.group(1) or match.group(2))
        receiver = "|".join(sorted(re.escape(n) for n in names))
        call = re.compile(
            rf"(?:\b(?:{receiver})|\b(?:Get)?Engine\(\))\s*(?:\.|->)\s*({ENGINE_CALLS})\s*\("
        )
        for number, line in enumerate(lines, 1):
            for match in call.finditer(line):
                failures.append(
                    f"{rel}:{number}: calls the engine's {match.group(1)}(); ask store/ (tables.h and its neighbours)"
                )
    return failures


def ReadTargets(path):
    """name -> (source folders, linked names) from the build's targets file."""
    targets = {}
    with open(path) as f:
        for line in f:
            if not line.strip():
                continue
            name, source_dir, sources, links = (line.rstrip("\n").split("\t") + [""] * 4)[:4]
            folders = set()
            for source in filter(None, sources.split("|")):
                folders.add(os.path.dirname(os.path.join(source_dir, source)))
            # A private link of a static library reaches its users as $<LINK_ONLY:x>.
            linked = [re.sub(r"^\$<LINK_ONLY:(.*)>$", r"\1", l) for l in links.split("|") if l]
            targets[name] = (folders, linked)
    return targets


def CheckLinks(src, targets, layers=LAYERS, groups=GROUPS):
    """Failures of the link lines of the libraries and executables of src/."""
    allowed = Allowed(layers, groups)
    failures = []

    # What a target links directly, seen through the libraries that only
    # gather others (no sources of their own); each library answers for its
    # own link line.
    def Reach(name, seen):
        for linked in targets.get(name, ((), []))[1]:
            if linked in targets and linked not in seen:
                seen.add(linked)
                if not targets[linked][0]:
                    Reach(linked, seen)
        return seen

    for name in sorted(targets):
        folders = {os.path.relpath(f, src) for f in targets[name][0]}
        for folder in sorted(folders):
            if folder not in layers:
                failures.append(f"{name}: the folder {folder}/ has no row in the layer table")
                continue
            for linked in sorted(Reach(name, set())):
                for below in sorted(os.path.relpath(f, src) for f in targets[linked][0]):
                    if below not in allowed[folder]:
                        failures.append(f"{name} ({folder}/) links {linked} ({below}/)")
    return failures


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    src, targets_file = argv[1], argv[2]
    failures = (
        CheckIncludes(src)
        + CheckLinks(src, ReadTargets(targets_file))
        + CheckClock(src)
        + CheckSystemCalls(src)
        + CheckEngineCalls(src)
    )
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} layer faults; the table is in {os.path.abspath(__file__)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
