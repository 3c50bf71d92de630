#!/usr/bin/env python3
"""Checks the catalogue's data files and writes the C++ catalogue.

    generate.py [--out DIR] [--probe-out FILE] FILE...

Reads every data file (format: l10n/README.md), stops with a list of "file:line: message" errors when
anything is wrong, and otherwise writes into DIR:
  app_localizations.h        the catalogue class, one accessor per key, and the language classes
  app_localizations.cpp      the accessors (thin calls into the tables)
  app_localizations_<lang>.cpp  one table of string literals per language
With --probe-out it also writes a test probe that calls every accessor once.
A file is rewritten only when its contents change, so an edit to one language rebuilds only that table.
"""

import argparse
import os
import re
import sys

LANGS = ["en", "de", "es", "pt", "sq"]
# Class order of the language classes and of the supported locales.
LANG_CLASSES = [("de", "De"), ("en", "En"), ("es", "Es"), ("pt", "Pt"), ("sq", "Sq")]
PLURAL_FORMS = ["zero", "one", "two", "few", "many", "other"]
KEY_RE = re.compile(r"[a-z][A-Za-z0-9]*\Z")
ARG_RE = re.compile(r"\{([0-9]+)\} (int|text): (.*)\Z")
FORBIDDEN_CHARS = re.compile(r"[\x00-\x1f\x7f-\x9f|\u2028\u2029]")

# Names an accessor cannot bear as they stand: C++ keywords and alternative tokens, macros of Qt and the
# C library, and the members the catalogue class already has. Such a key's accessor gets a trailing "_".
CPP_RESERVED = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class
compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline
int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template
this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t
while xor xor_eq final override import module
emit signals slots foreach forever Q_EMIT Q_SIGNALS Q_SLOTS
major minor makedev errno stdin stdout stderr assert unix linux NULL EOF
localeName of delegate text format table
""".split())


def accessor_name(key):
    return key + "_" if key in CPP_RESERVED else key


class Errors:
    def __init__(self):
        self.items = []

    def add(self, where, message):
        self.items.append("%s: %s" % (where, message))


class Entry:
    def __init__(self, key, where):
        self.key = key
        self.where = where
        self.args = []  # (type, role)
        self.texts = {}  # lang -> (text, where)


# --- Message syntax ------------------------------------------------------------------------------------

class Literal:
    def __init__(self, text):
        self.text = text


class Placeholder:
    def __init__(self, index):
        self.index = index


class Plural:
    def __init__(self, index, forms):
        self.index = index
        self.forms = forms  # name -> list of parts


class MessageError(Exception):
    pass


# The builder at run time copies plural choices nested deeper than this as they stand.
MAX_PLURAL_DEPTH = 16


def parse_message(text):
    parts, pos = _parse_parts(text, 0, nested=False)
    assert pos == len(text)
    return parts


def _parse_parts(text, pos, nested, depth=0):
    parts = []
    literal = []
    while pos < len(text):
        c = text[pos]
        if c == "}":
            if nested:
                break
            raise MessageError("a closing brace without an opening one at column %d" % (pos + 1))
        if c != "{":
            literal.append(c)
            pos += 1
            continue
        if literal:
            parts.append(Literal("".join(literal)))
            literal = []
        # ASCII digits and plain blanks only, as the builder at run time reads them: a text it would copy
        # as it stands (a full-width digit, a no-break space) must not pass here.
        m = re.compile(r"\{([0-9]+)\}").match(text, pos)
        if m:
            parts.append(Placeholder(int(m.group(1))))
            pos = m.end()
            continue
        m = re.compile(r"\{([0-9]+), *plural, *").match(text, pos)
        if not m:
            raise MessageError("a brace that starts neither {N} nor {N, plural, ...} at column %d" % (pos + 1))
        index = int(m.group(1))
        if depth >= MAX_PLURAL_DEPTH:
            raise MessageError("plural choices nested more than %d deep" % MAX_PLURAL_DEPTH)
        pos = m.end()
        forms = {}
        while True:
            while pos < len(text) and text[pos] == " ":
                pos += 1
            if pos >= len(text):
                raise MessageError("an unclosed plural choice")
            if text[pos] == "}":
                pos += 1
                break
            fm = re.compile(r"([a-z]+|=[0-9]+)\{").match(text, pos)
            if not fm:
                raise MessageError("a malformed plural form at column %d" % (pos + 1))
            name = fm.group(1)
            if name not in PLURAL_FORMS:
                raise MessageError("an unknown plural form \"%s\"" % name)
            if name in forms:
                raise MessageError("the plural form \"%s\" appears twice" % name)
            body, pos = _parse_parts(text, fm.end(), nested=True, depth=depth + 1)
            if pos >= len(text) or text[pos] != "}":
                raise MessageError("an unclosed plural form \"%s\"" % name)
            pos += 1
            forms[name] = body
        for required in ("one", "other"):
            if required not in forms:
                raise MessageError("a plural choice without its \"%s\" form" % required)
        parts.append(Plural(index, forms))
    if literal:
        parts.append(Literal("".join(literal)))
    if nested and pos >= len(text):
        raise MessageError("an unclosed plural form")
    return parts, pos


def _walk(parts):
    for part in parts:
        yield part
        if isinstance(part, Plural):
            for body in part.forms.values():
                yield from _walk(body)


# --- Reading the data files -----------------------------------------------------------------------------

def quoted_text(rest):
    first = rest.find('"')
    last = rest.rfind('"')
    if first != 0 or last <= first or rest[last + 1:].strip():
        return None
    return rest[first + 1:last]


def read_file(path, entries, errors):
    name = os.path.relpath(path)
    try:
        with open(path, encoding="utf-8", newline="") as f:
            data = f.read()
    except UnicodeDecodeError as e:
        errors.add(name, "not valid UTF-8 (%s)" % e)
        return
    if data.startswith("\ufeff"):
        errors.add(name + ":1", "a byte-order mark; save the file as plain UTF-8")
    entry = None
    for number, line in enumerate(data.split("\n"), start=1):
        where = "%s:%d" % (name, number)
        if line.endswith("\r"):
            errors.add(where, "a carriage return; use Unix line ends")
            line = line[:-1]
        if not line.strip() or line.startswith("#"):
            continue
        tag, _, rest = line.partition(" ")
        if tag == "key":
            if entry is not None:
                finish_entry(entry, errors)
            if not KEY_RE.match(rest):
                errors.add(where, "\"%s\" is not a lower camel-case key" % rest)
            entry = Entry(rest, where)
            entries.append(entry)
        elif entry is None:
            errors.add(where, "a \"%s\" line before the first key" % tag)
        elif tag == "arg":
            m = ARG_RE.match(rest)
            if not m:
                errors.add(where, "an argument must read \"arg {N} int: role\" or \"arg {N} text: role\"")
            elif entry.texts:
                errors.add(where, "an argument after the texts of %s" % entry.key)
            elif int(m.group(1)) != len(entry.args):
                errors.add(where, "argument {%s} of %s out of order; expected {%d}"
                           % (m.group(1), entry.key, len(entry.args)))
            else:
                entry.args.append((m.group(2), m.group(3)))
        elif tag in LANGS:
            text = quoted_text(rest)
            if text is None:
                errors.add(where, "a text must stand between double quotes, alone on its line")
                continue
            expected = LANGS[len(entry.texts)] if len(entry.texts) < len(LANGS) else None
            if tag in entry.texts:
                errors.add(where, "a second %s text for %s" % (tag, entry.key))
            elif tag != expected:
                errors.add(where, "%s text of %s out of order; the order is %s"
                           % (tag, entry.key, ", ".join(LANGS)))
            bad = FORBIDDEN_CHARS.search(text)
            if bad:
                errors.add(where, "the text holds a forbidden character U+%04X" % ord(bad.group(0)))
            entry.texts.setdefault(tag, (text, where))
        else:
            errors.add(where, "unknown line tag \"%s\"" % tag)
    if entry is not None:
        finish_entry(entry, errors)


def finish_entry(entry, errors):
    missing = [lang for lang in LANGS if lang not in entry.texts]
    if missing:
        errors.add(entry.where, "%s has no %s text" % (entry.key, ", ".join(missing)))
    for lang, (text, where) in entry.texts.items():
        try:
            parts = parse_message(text)
        except MessageError as e:
            errors.add(where, "%s (%s): %s" % (entry.key, lang, e))
            continue
        for part in _walk(parts):
            if isinstance(part, (Placeholder, Plural)):
                if part.index >= len(entry.args):
                    errors.add(where, "%s (%s) uses {%d}, which the key does not declare"
                               % (entry.key, lang, part.index))
                elif isinstance(part, Plural) and entry.args[part.index][0] != "int":
                    errors.add(where, "%s (%s) chooses a plural on {%d}, a text argument"
                               % (entry.key, lang, part.index))


def check_keys(entries, errors):
    seen = {}
    for entry in entries:
        if entry.key in seen:
            errors.add(entry.where, "duplicate key %s (first at %s)" % (entry.key, seen[entry.key]))
        else:
            seen[entry.key] = entry.where


# --- Writing C++ ----------------------------------------------------------------------------------------

def cpp_u16_literal(text):
    out = []
    for c in text:
        o = ord(c)
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "?":
            out.append("\\?")
        elif 0x20 <= o < 0x7F:
            out.append(c)
        elif o <= 0xFFFF:
            out.append("\\u%04X" % o)
        else:
            out.append("\\U%08X" % o)
    return 'u"' + "".join(out) + '"'


def comment_text(text):
    # Keeps a comment on one line and free of sequences that would end it.
    return text.replace("\\", "(backslash)")


def signature(entry):
    params = []
    for i, (kind, _) in enumerate(entry.args):
        params.append(("const QString& a%d" if kind == "text" else "qint64 a%d") % i)
    return "QString %s(%s) const" % (accessor_name(entry.key), ", ".join(params))


def header(entries):
    out = [
        "// Generated from l10n/texts by l10n/generate.py. Do not edit.",
        "#pragma once",
        "",
        "#include <QLocale>",
        "#include <QString>",
        "",
        "#include <memory>",
        "#include <span>",
        "",
        '#include "l10n/catalogue_support.h"',
        "",
        "class QObject;",
        "",
        "namespace tallowen {",
        "",
        "class AppLocalizationsDelegate;",
        "",
        "// The texts of one language. Immutable; one shared object per loaded locale.",
        "class AppLocalizations {",
        "public:",
        "    virtual ~AppLocalizations();",
        "    AppLocalizations(const AppLocalizations&) = delete;",
        "    AppLocalizations& operator=(const AppLocalizations&) = delete;",
        "",
        "    // The catalogue's language: \"de\", \"en\", \"es\", \"pt\" or \"sq\".",
        "    const QString& localeName() const { return localeName_; }",
        "",
        "    // The catalogue of the nearest LocalizationScope above `place` (see localization_scope.h).",
        "    // Throws std::logic_error when there is none. Valid until the next change of locale.",
        "    static const AppLocalizations& of(const QObject* place);",
        "    static const AppLocalizationsDelegate& delegate();",
        "",
        "    static constexpr int keyCount = %d;" % len(entries),
        "",
    ]
    for entry in entries:
        en = entry.texts["en"][0]
        if entry.args:
            roles = "; ".join("a%d %s: %s" % (i, k, r) for i, (k, r) in enumerate(entry.args))
            out.append("    // %s" % comment_text(roles))
        out.append("    %s;  // \"%s\"" % (signature(entry), comment_text(en)))
    out += [
        "",
        "protected:",
        "    AppLocalizations(QString localeName, const l10n::LanguageTable& table);",
        "",
        "private:",
        "    QString text(int key) const;",
        "    QString format(int key, std::span<const l10n::MessageArg> args) const;",
        "",
        "    const QString localeName_;",
        "    const l10n::LanguageTable& table_;",
        "};",
        "",
    ]
    for code, suffix in LANG_CLASSES:
        out += [
            "class AppLocalizations%s final : public AppLocalizations {" % suffix,
            "public:",
            "    AppLocalizations%s();" % suffix,
            "};",
            "",
        ]
    out += [
        "// Builds the catalogue of the locale's language; region and script play no part.",
        "// Throws l10n::UnsupportedLocaleError for a language other than the five.",
        "std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale);",
        "",
        "// Tells which languages exist and builds the catalogue for a locale.",
        "class AppLocalizationsDelegate {",
        "public:",
        "    // \"de\", \"en\", \"es\", \"pt\", \"sq\", in this order; the first is the fallback.",
        "    static QList<QLocale> supportedLocales();",
        "    bool isSupported(const QLocale& locale) const;",
        "    // Complete on return: the catalogue is in place before anything is drawn.",
        "    std::shared_ptr<const AppLocalizations> load(const QLocale& locale) const;",
        "    bool shouldReload(const AppLocalizationsDelegate&) const { return false; }",
        "};",
        "",
        "}  // namespace tallowen",
        "",
    ]
    return "\n".join(out)


def accessors(entries):
    out = [
        "// Generated from l10n/texts by l10n/generate.py. Do not edit.",
        '#include "l10n/gen/app_localizations.h"',
        "",
        "namespace tallowen {",
        "",
        "using l10n::MessageArg;",
        "",
    ]
    for index, entry in enumerate(entries):
        if not entry.args:
            out.append("%s { return text(%d); }" % (signature(entry).replace(
                "QString ", "QString AppLocalizations::", 1), index))
            continue
        args = ", ".join("MessageArg(a%d)" % i for i in range(len(entry.args)))
        out += [
            signature(entry).replace("QString ", "QString AppLocalizations::", 1) + " {",
            "    const MessageArg args[] = {%s};" % args,
            "    return format(%d, args);" % index,
            "}",
        ]
    out += ["", "}  // namespace tallowen", ""]
    return "\n".join(out)


def language_table(entries, code, suffix):
    out = [
        "// Generated from l10n/texts by l10n/generate.py. Do not edit.",
        '#include "l10n/gen/app_localizations.h"',
        "",
        "namespace tallowen {",
        "namespace {",
        "",
        "// Every text of the language, end to end; kOffsets[i] is where the text of key i starts.",
        "constexpr char16_t kTexts[] =",
    ]
    offsets = [0]
    total = 0
    for entry in entries:
        text = entry.texts[code][0]
        out.append("    %s  // %s" % (cpp_u16_literal(text), entry.key))
        total += len(text.encode("utf-16-le")) // 2
        offsets.append(total)
    out.append('    u"";')
    out.append("")
    out.append("constexpr quint32 kOffsets[] = {")
    for i in range(0, len(offsets), 16):
        out.append("    " + ", ".join(str(o) for o in offsets[i:i + 16]) + ",")
    out += [
        "};",
        "",
        "static_assert(sizeof(kOffsets) / sizeof(kOffsets[0]) == AppLocalizations::keyCount + 1);",
        "static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == %d + 1);" % total,
        "",
        "constexpr l10n::LanguageTable kTable{kTexts, kOffsets, AppLocalizations::keyCount};",
        "",
        "}  // namespace",
        "",
        "AppLocalizations%s::AppLocalizations%s() : AppLocalizations(QStringLiteral(\"%s\"), kTable) {}"
        % (suffix, suffix, code),
        "",
        "}  // namespace tallowen",
        "",
    ]
    return "\n".join(out)


def probe(entries):
    # Test support: calls every accessor once, so a test can check that every key builds in every language.
    out = [
        "// Generated from l10n/texts by l10n/generate.py. Do not edit.",
        '#include "tests/l10n/catalogue_probe.h"',
        "",
        "namespace tallowen::l10n_probe {",
        "",
        "namespace {",
        "const QString kText = QStringLiteral(\"T\");",
        "}  // namespace",
        "",
        "const Probe kProbes[] = {",
    ]
    # Accessors without arguments are named by member pointers: a lambda per key would be thousands of
    # functions to compile.
    for entry in entries:
        name = accessor_name(entry.key)
        if not entry.args:
            out.append('    {"%s", 0, &AppLocalizations::%s, nullptr},' % (entry.key, name))
            continue
        args = ", ".join("kText" if kind == "text" else "3" for kind, _ in entry.args)
        out.append('    {"%s", %d, nullptr, [](const AppLocalizations& l) { return l.%s(%s); }},'
                   % (entry.key, len(entry.args), name, args))
    out += [
        "};",
        "const int kProbeCount = int(sizeof(kProbes) / sizeof(kProbes[0]));",
        "",
        "}  // namespace tallowen::l10n_probe",
        "",
    ]
    return "\n".join(out)


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def main(argv):
    parser = argparse.ArgumentParser(description="Checks the catalogue's data and writes the C++ catalogue.")
    parser.add_argument("--out", help="folder for the generated files; without it only the checks run")
    parser.add_argument("--probe-out", help="file for the test probe that calls every accessor")
    parser.add_argument("files", nargs="+")
    options = parser.parse_args(argv)

    errors = Errors()
    entries = []
    for path in sorted(options.files):
        read_file(path, entries, errors)
    check_keys(entries, errors)
    if errors.items:
        for item in errors.items:
            print(item, file=sys.stderr)
        print("l10n: %d error(s) in the catalogue's data" % len(errors.items), file=sys.stderr)
        return 1

    if options.out:
        os.makedirs(options.out, exist_ok=True)
        write_if_changed(os.path.join(options.out, "app_localizations.h"), header(entries))
        write_if_changed(os.path.join(options.out, "app_localizations.cpp"), accessors(entries))
        for code, suffix in LANG_CLASSES:
            write_if_changed(os.path.join(options.out, "app_localizations_%s.cpp" % code),
                             language_table(entries, code, suffix))
    if options.probe_out:
        os.makedirs(os.path.dirname(options.probe_out), exist_ok=True)
        write_if_changed(options.probe_out, probe(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
