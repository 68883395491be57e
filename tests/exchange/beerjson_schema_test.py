#!/usr/bin/python3
"""ZYMO's BeerJSON against the standard's own package (@beerjson/beerjson 1.0.2,
fetched by beerjson_package.sh): every file ZYMO exports validates against its
JSON schema (draft-07, with python3-jsonschema), and every sample file the
package ships is read, with the numbers this script converts from the file
on its own.

    beerjson_schema_test.py SAMPLES_TOOL PACKAGE_DIR
    beerjson_schema_test.py --validate PACKAGE_DIR FILE...   (the files alone)
"""

import glob
import json
import math
import os
import subprocess
import sys
import tempfile

import jsonschema

# Litres, kilograms and minutes of each unit, as the standard names them.
VOLUME = {"ml": 0.001, "l": 1, "tsp": 3.785411784 / 768, "tbsp": 3.785411784 / 256,
          "floz": 3.785411784 / 128, "cup": 3.785411784 / 16, "pt": 3.785411784 / 8,
          "qt": 3.785411784 / 4, "gal": 3.785411784, "bbl": 3.785411784 * 31,
          "ifloz": 4.54609 / 160, "ipt": 4.54609 / 8, "iqt": 4.54609 / 4, "igal": 4.54609,
          "ibbl": 4.54609 * 36}
MASS = {"mg": 1e-6, "g": 1e-3, "kg": 1, "lb": 0.45359237, "oz": 0.028349523125}
TIME = {"sec": 1 / 60, "min": 1, "hr": 60, "day": 1440, "week": 10080}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL (BeerJSON): " + message, file=sys.stderr)


def validator(schema_dir):
    store = {}
    for path in glob.glob(os.path.join(schema_dir, "*.json")):
        with open(path, encoding="utf-8") as f:
            schema = json.load(f)
        store[schema["$id"]] = schema
    root = store[next(k for k in store if k.endswith("/beer.json"))]
    resolver = jsonschema.RefResolver.from_schema(root, store=store)
    return jsonschema.Draft7Validator(root, resolver=resolver)


def measured(value, table):
    if not isinstance(value, dict):
        return 0
    return value["value"] * table[value["unit"].lower()]


def gravity(value):
    if not isinstance(value, dict):
        return 0
    unit, v = value["unit"].lower(), value["value"]
    return v if unit == "sg" else 1 + v / (258.6 - 0.8796 * v)


def expected(recipe):
    ingredients = recipe.get("ingredients", {})
    ferm = ingredients.get("fermentable_additions", [])
    hops = ingredients.get("hop_additions", [])
    weighed = lambda items: sum(measured(i.get("amount"), MASS) for i in items
                                if i.get("amount", {}).get("unit", "").lower() in MASS)
    return {
        "name": recipe["name"],
        "batch_l": measured(recipe.get("batch_size"), VOLUME),
        "boil_min": measured(recipe.get("boil", {}).get("boil_time"), TIME),
        "efficiency": recipe.get("efficiency", {}).get("brewhouse", {}).get("value", 0),
        "og": gravity(recipe.get("original_gravity")),
        "fg": gravity(recipe.get("final_gravity")),
        "fermentables": len(ferm),
        "fermentable_kg": weighed(ferm),
        "hops": len(hops),
        "hop_kg": weighed(hops),
        "cultures": len(ingredients.get("culture_additions", [])),
        "miscs": len(ingredients.get("miscellaneous_additions", [])),
        "mash_steps": len(recipe.get("mash", {}).get("mash_steps", [])),
    }


def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)
    return a == b


def validate_files(package, paths):
    check = validator(os.path.join(package, "json"))
    for path in paths:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        for error in check.iter_errors(document):
            fail("%s: %s at %s" % (os.path.basename(path), error.message[:200],
                                   "/".join(str(p) for p in error.absolute_path)))


def main():
    if sys.argv[1] == "--validate":
        validate_files(sys.argv[2], sys.argv[3:])
        sys.exit(1 if failures or len(sys.argv) < 4 else 0)
    tool, package = sys.argv[1], sys.argv[2]
    check = validator(os.path.join(package, "json"))

    # The validator is no empty check: a recipe without its author fails.
    bad = {"beerjson": {"version": 1.0, "recipes": [{
        "name": "x", "type": "all grain", "batch_size": {"unit": "l", "value": 1},
        "efficiency": {"brewhouse": {"unit": "%", "value": 70}},
        "ingredients": {"fermentable_additions": []}}]}}
    if check.is_valid(bad):
        fail("the schema takes a recipe without an author")

    with tempfile.TemporaryDirectory(prefix="zymo-beerjson-") as out:
        run = subprocess.run([tool, package, out], capture_output=True, text=True)
        lines = [json.loads(line) for line in run.stdout.splitlines()]
        reports = [r for r in lines if "sample" in r]
        imports = [r for r in lines if "imported" in r]
        exported = [r["exported"] for r in lines if "exported" in r]
        if run.returncode != 0:
            fail("samples refused: " + "; ".join(
                r["sample"] + ": " + r.get("error", "") for r in reports if not r["ok"]))
        samples = sorted(glob.glob(os.path.join(package, "tests", "*", "*.json")))
        if len(reports) != len(samples) or not samples:
            fail("%d samples read of %d" % (len(reports), len(samples)))
        recipes = 0
        for report in reports:
            folder, name = report["sample"].split("-", 1)
            with open(os.path.join(package, "tests", folder, name), encoding="utf-8") as f:
                wanted = [expected(r) for r in json.load(f)["beerjson"].get("recipes", [])]
            recipes += len(wanted)
            if len(wanted) != len(report["recipes"]):
                fail("%s: %d recipes read of %d" % (report["sample"], len(report["recipes"]),
                                                     len(wanted)))
                continue
            for want, got in zip(wanted, report["recipes"]):
                # The samples are valid files: nothing in them is unusable. Some
                # give gravities in thousandths, which are read and named.
                for note in got["notes"]:
                    if not note.startswith("points:"):
                        fail("%s, %s: %s" % (report["sample"], want["name"], note))
                for key, value in want.items():
                    if not same(got[key], value):
                        fail("%s, %s: %s is %r, the file says %r" % (
                            report["sample"], want["name"], key, got[key], value))
        if recipes == 0:
            fail("no sample recipe read")

        # Through the import into a book: every recipe of every sample is
        # added (none of them has a name another one has), and the book is
        # exported whole.
        if len(imports) != len(samples):
            fail("%d samples imported of %d" % (len(imports), len(samples)))
        added = 0
        for report in imports:
            if report["error"] or report["added"] != report["found"]:
                fail("%s imported: %s" % (report["imported"], report["said"] or report["error"]))
            added += report["added"]
        if added != recipes or exported != [recipes]:
            fail("%d recipes added and %s exported of %d" % (added, exported, recipes))

        files = sorted(glob.glob(os.path.join(out, "*.json")))
        if os.path.join(out, "book.json") not in files:
            fail("the book was not exported")
        validate_files(package, files)
    if failures:
        sys.exit(1)
    print("ok (BeerJSON: %d samples, %d recipes, %d exports valid)" % (
        len(reports), recipes, len(files)))


main()
