"""The layer check on small trees: each fault it exists for is caught, and the
includes and links the table allows pass."""

import os
import tempfile
import unittest

import layers


class Tree:
    """A src/ of a few files, each given as path -> the headers it includes."""

    def __init__(self, test, files):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)
        self.src = self.dir.name
        for path, includes in files.items():
            full = os.path.join(self.src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write("// a unit\n" + "".join(f'#include "{i}"\n' for i in includes))

    def Targets(self, rows):
        """rows: name -> (folder, [source names], [links]), as targets.txt holds them."""
        path = os.path.join(self.src, "targets.txt")
        with open(path, "w") as f:
            for name, (folder, sources, links) in rows.items():
                f.write(f"{name}\t{os.path.join(self.src, folder)}\t{'|'.join(sources)}\t{'|'.join(links)}\n")
        return layers.ReadTargets(path)


def CodeTree(test, code):
    """A src/ whose files hold the given code lines after their first line."""
    tree = Tree(test, {path: [] for path in code})
    for path, text in code.items():
        with open(os.path.join(tree.src, path), "a") as f:
            f.write(text)
    return tree


def CodeFaults(test, check, code, cut):
    """What `check` says of a CodeTree of `code`, each failure cut before `cut`."""
    tree = CodeTree(test, code)
    return [f.split(cut)[0] for f in check(tree.src)]


BASE = {
    "ui/core/view.h": [],
    "ui/controls/button.h": ["ui/core/view.h"],
    "ui/editor/editor.h": [],
    "ui/dialogs/message_box.h": [],
    "store/engine/engine.h": [],
    "store/tables.h": ["store/engine/engine.h"],
    "recipes/recipe_window.cpp": ["ui/core/view.h", "store/engine/engine.h", "recipes/recipe_window.h"],
    "recipes/recipe_window.h": [],
}


class IncludeTest(unittest.TestCase):
    def Faults(self, extra):
        tree = Tree(self, {**BASE, **extra})
        return [f.replace(tree.src + os.sep, "") for f in layers.CheckIncludes(tree.src)]

    def test_includes_the_table_allows_pass(self):
        # recipes/ reaches ui/core through the framework and the engine through store/.
        self.assertEqual(self.Faults({}), [])

    def test_each_forbidden_include_is_named_with_its_line(self):
        cases = {
            "ui/core/menu.cpp": "recipes/recipe_window.h",  # a layer above
            "ui/editor/editor.cpp": "ui/dialogs/message_box.h",  # a sibling room
            "ui/controls/list.cpp": "ui/editor/editor.h",  # a room above
            "ui/core/frame.cpp": "store/engine/engine.h",  # ui/ and store/ apart
            "store/engine/index.cpp": "ui/core/view.h",
            "store/text.cpp": "recipes/recipe_window.h",
        }
        for path, include in cases.items():
            with self.subTest(path=path):
                faults = self.Faults({path: [include]})
                folder = os.path.dirname(path)
                self.assertEqual(faults, [f'{path}:2: {folder}/ may not include "{include}"'])

    def test_a_folder_without_a_row_and_an_unknown_include_fail(self):
        self.assertEqual(
            self.Faults({"cellar/mash.cpp": [], "recipes/hops.cpp": ["hops_local.h"]}),
            [
                "cellar/mash.cpp: the folder cellar/ has no row in the layer table",
                'recipes/hops.cpp:2: "hops_local.h" is not a path under src/',
            ],
        )

    def test_a_loop_in_the_table_is_refused(self):
        with self.assertRaises(ValueError):
            layers.Allowed({"a": ["b"], "b": ["a"]}, {})


class ClockTest(unittest.TestCase):
    def test_only_the_clock_module_asks_the_system_for_the_time(self):
        calls = {
            "base/clock.cpp": "std::time(nullptr); localtime_r(&t, &tm);\n",
            "accessories/calendar.cpp": "// std::time(nullptr) in a comment is no call\nint x = n.time_ok();\n"
            "auto now = std::chrono::system_clock::now();\n",
            "store/dates.cpp": "std::time_t t = 0;\nclock_gettime(CLOCK_REALTIME, &ts);\ngmtime_r(&t, &tm);\n",
        }
        faults = CodeFaults(self, layers.CheckClock, calls, ": ")
        self.assertEqual(faults, ["accessories/calendar.cpp:4", "store/dates.cpp:3", "store/dates.cpp:4"])


class SystemCallTest(unittest.TestCase):
    def test_only_io_calls_the_system_for_files_and_processes(self):
        calls = {
            "io/posix_file.cpp": "int fd = ::open(p, O_RDONLY); ::rename(a, b); ::fork();\n",
            "ui/terminal/terminal_restore.cpp": "pipe2(fds, O_CLOEXEC); tcsetattr(fd, TCSANOW, &t);\n"
            "::fcntl(fd, F_SETFL, 0);\n",
            "ui/dialogs/chdir_dialog.cpp": "// chdir(dir) in a comment is no call\n"
            'files_.ChangeDirectory(dir); Show("cannot open (it is gone)");\n'
            "if (chdir(dir.c_str()) != 0) {}\n",
            "shell/data_dir.cpp": "struct stat st; ::mkdir(p, 0700);\nstd::rename(a, b); file->Open(p);\n",
            "shell/cookbook_app.cpp": "pid_t pid = fork();\n::execl(p, p, nullptr); waitpid(pid, &s, 0);\n",
            "shell/instance_lock.cpp": "flock(fd, LOCK_EX);\n::fcntl(fd, F_SETLK, &lock); std::fopen(n, \"r\");\n",
        }
        self.assertEqual(
            CodeFaults(self, layers.CheckSystemCalls, calls, " of the system"),
            [
                "shell/cookbook_app.cpp:2: calls fork()",
                "shell/cookbook_app.cpp:3: calls execl()",
                "shell/cookbook_app.cpp:3: calls waitpid()",
                "shell/data_dir.cpp:2: calls mkdir()",
                "shell/data_dir.cpp:3: calls rename()",
                "shell/instance_lock.cpp:2: calls flock()",
                "shell/instance_lock.cpp:3: calls fcntl()",
                "shell/instance_lock.cpp:3: calls fopen()",
                "ui/dialogs/chdir_dialog.cpp:4: calls chdir()",
                # The terminal may wake itself through a pipe, not lock a file.
                "ui/terminal/terminal_restore.cpp:3: calls fcntl()",
            ],
        )


class EngineCallTest(unittest.TestCase):
    def test_above_store_nothing_moves_or_writes_through_the_engine(self):
        calls = {
            "store/recipe_record.cpp": "engine.Select(kRecipeArea); engine.GoTop(); engine.Append();\n",
            "store/engine/engine_pack.cpp": "engine_.Pack();\n",
            "recipes/recipe_list.cpp": "// engine.GoTop() in a comment is no call\n"
            'listBox_->Select(); Select(); Show("engine.SKIP() failed");\n'
            "engine.SKIP(); cookbook_.Engine().FIND(key);\n",
            "log/log_list.cpp": "store::Engine& db = tables.GetEngine();\ndb.GoBottom();\n"
            "tables_.GetEngine().Replace(); db.DecimalMark();\n",
            "exchange/exchange_file.cpp": "auto& e = cookbook.Engine();\nif (e.GO(1) == 0) e->DeleteRec();\n"
            "engine_->Zap(); engine.SelectedArea();\n",
            "tools/hop_rows.cpp": "store::Engine* eng = &engine;\neng->SET_ORDER_TO(2); view.SKIP(1);\n",
            "accessories/calculator_display.cpp": "CalculatorEngine& calc = engine_;\ncalc.Append('1');\n",
        }
        self.assertEqual(
            CodeFaults(self, layers.CheckEngineCalls, calls, "(); "),
            [
                "exchange/exchange_file.cpp:3: calls the engine's GO",
                "exchange/exchange_file.cpp:3: calls the engine's DeleteRec",
                "exchange/exchange_file.cpp:4: calls the engine's Zap",
                "log/log_list.cpp:3: calls the engine's GoBottom",
                "log/log_list.cpp:4: calls the engine's Replace",
                "recipes/recipe_list.cpp:4: calls the engine's SKIP",
                "recipes/recipe_list.cpp:4: calls the engine's FIND",
                "tools/hop_rows.cpp:3: calls the engine's SET_ORDER_TO",
            ],
        )


class LinkTest(unittest.TestCase):
    ROWS = {
        "zymo_ui_core": ("ui/core", ["view.cpp"], []),
        "zymo_ui_controls": ("ui/controls", ["button.cpp"], ["zymo_ui_core"]),
        "zymo_ui": ("ui", [], ["zymo_ui_controls"]),
        "zymo_engine": ("store", ["engine/engine.cpp"], []),
        "zymo_recipes": ("recipes", ["recipe_window.cpp"], ["zymo_ui", "zymo_engine", "PkgConfig::X"]),
    }

    def Faults(self, changes):
        tree = Tree(self, BASE)
        return layers.CheckLinks(tree.src, tree.Targets({**self.ROWS, **changes}))

    def test_links_the_table_allows_pass(self):
        self.assertEqual(self.Faults({}), [])

    def test_a_link_upward_is_named_even_through_an_interface_library(self):
        self.assertEqual(
            self.Faults({"zymo_ui_core": ("ui/core", ["view.cpp"], ["$<LINK_ONLY:zymo_engine>"])}),
            ["zymo_ui_core (ui/core/) links zymo_engine (store/engine/)"],
        )
        self.assertEqual(
            self.Faults({"zymo_engine": ("store", ["engine/engine.cpp"], ["zymo_ui"])}),
            ["zymo_engine (store/engine/) links zymo_ui_controls (ui/controls/)"],
        )


if __name__ == "__main__":
    unittest.main()
