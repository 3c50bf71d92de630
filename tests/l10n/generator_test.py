#!/usr/bin/env python3
"""The catalogue generator refuses faulty data and generates from valid data.

    generator_test.py GENERATE_PY FIXTURE_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

GENERATE, FIXTURES = sys.argv[1], sys.argv[2]

# Fixture files (read together) and a piece of the error each must produce.
FAULTS = [
    (["missing_language.txt"], "save has no sq text"),
    (["undeclared_argument.txt"], "deskSortBy (de) uses {1}, which the key does not declare"),
    (["unknown_plural_form.txt"], "fileCount (en): an unknown plural form \"several\""),
    (["plural_without_other.txt"], "fileCount (es): a plural choice without its \"other\" form"),
    (["plural_on_text.txt"], "fileCount (en) chooses a plural on {0}, a text argument"),
    (["unbalanced_brace.txt"], "fileCount (en): an unclosed plural choice"),
    (["duplicate_key_a.txt", "duplicate_key_b.txt"], "duplicate key save"),
    (["unquoted_text.txt"], "a text must stand between double quotes"),
    # What the builder at run time would copy as it stands is refused here.
    (["wide_digit_placeholder.txt"], "fileCount (en): a brace that starts neither {N} nor {N, plural, ...}"),
    (["no_break_space_plural.txt"], "fileCount (en): a brace that starts neither {N} nor {N, plural, ...}"),
    (["deep_plural.txt"], "fileCount (en): plural choices nested more than 16 deep"),
]


def run(files, out=None):
    command = [sys.executable, GENERATE] + (["--out", out] if out else [])
    command += [os.path.join(FIXTURES, name) for name in files]
    return subprocess.run(command, capture_output=True, text=True, timeout=30)


class GeneratorTest(unittest.TestCase):
    def test_faulty_data_fails_with_its_reason(self):
        for files, message in FAULTS:
            with self.subTest(files=files):
                result = run(files)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_valid_data_generates_every_file(self):
        with tempfile.TemporaryDirectory() as out:
            result = run(["valid.txt"], out)
            self.assertEqual(result.returncode, 0, result.stderr)
            names = sorted(os.listdir(out))
            self.assertEqual(names, ["app_localizations.cpp", "app_localizations.h"]
                             + ["app_localizations_%s.cpp" % l for l in ("de", "en", "es", "pt", "sq")])
            with open(os.path.join(out, "app_localizations.h"), encoding="utf-8") as f:
                header = f.read()
            # Keys differing by case are two accessors; a keyword key gets a trailing underscore.
            self.assertIn("QString deskHwToDo() const;", header)
            self.assertIn("QString deskHwTodo() const;", header)
            self.assertIn("QString delete_() const;", header)
            self.assertIn("QString fileCount(qint64 a0, const QString& a1) const;", header)

    def test_unchanged_output_is_not_rewritten(self):
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(run(["valid.txt"], out).returncode, 0)
            path = os.path.join(out, "app_localizations_de.cpp")
            os.utime(path, (1, 1))
            self.assertEqual(run(["valid.txt"], out).returncode, 0)
            self.assertEqual(os.stat(path).st_mtime, 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
