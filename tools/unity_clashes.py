#!/usr/bin/env python3
"""Lists the file-local names that two sources of one unity unit both define.

    tools/unity_clashes.py <build folder> [target ...]

Reads the unity sources CMake wrote for each target (<target>.dir/Unity/unity_*.cxx), and for every unit prints
each name that more than one of its files defines at file scope: in an anonymous namespace (all of a unit's
anonymous namespaces are one), as a `static` function or variable, or as a `const`/`constexpr` variable of a
namespace. Two such names either fail to compile or, worse, compile and let one file call the other's overload.
It also prints every using-directive at namespace scope, which reaches every later file of the unit. Without
targets it checks every target that has unity sources. Exit code 1 when it found anything.

The reading is lexical (comments and literals stripped, braces followed), not a compiler's: it errs on the side
of listing a name twice.
"""
import collections
import pathlib
import re
import sys

TOKEN = re.compile(r'[A-Za-z_]\w*|::|\d[\w.\']*|\S')


def is_digit_separator(text, i):
    """Whether the quote at i separates digits (0x8000'0000) rather than opening a character literal."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "'"):
        j -= 1
    return j < i and text[j].isdigit()


def strip(text):
    """Removes comments, string and character literals and preprocessor lines, keeping line breaks."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == '#':
            # A directive, with its continued lines.
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    i += 1
                i += 1
            continue
        if c == '/' and text.startswith('//', i):
            while i < n and text[i] != '\n':
                i += 1
            continue
        if c == '/' and text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
            out.append(' ')
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 40])
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            end = text.find(')' + m.group(1) + '"', i + m.end())
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
            continue
        if c in '"\'':
            if c == "'" and is_digit_separator(text, i):
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            out.append('""')
            continue
        out.append(c)
        if c == '\n':
            at_line_start = True
        elif not c.isspace():
            at_line_start = False
        i += 1
    return ''.join(out)


def matching(tokens, i, open_, close):
    depth = 0
    while i < len(tokens):
        if tokens[i] == open_:
            depth += 1
        elif tokens[i] == close:
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return len(tokens) - 1


def skip_template_args(tokens, i):
    """From a '<', the index past its matching '>' (parentheses and braces inside are skipped whole)."""
    depth = 0
    while i < len(tokens):
        t = tokens[i]
        if t == '<':
            depth += 1
        elif t == '>':
            depth -= 1
            if depth == 0:
                return i + 1
        elif t in '({[':
            i = matching(tokens, i, t, {'(': ')', '{': '}', '[': ']'}[t])
        i += 1
    return i


KEYWORDS = {'const', 'constexpr', 'static', 'inline', 'extern', 'thread_local', 'volatile', 'unsigned', 'signed',
            'int', 'long', 'short', 'char', 'bool', 'double', 'float', 'void', 'auto', 'struct', 'class', 'enum',
            'union', 'typename', 'operator', 'noexcept', 'override', 'final', 'mutable', 'consteval', 'constinit'}


def declarations(text):
    """Yields (kind, name) for the file-local declarations of one source, and ('using namespace', X)."""
    tokens = TOKEN.findall(strip(text))
    found = []

    def walk(i, end, local, named_ns, scope=''):
        # i..end: the tokens of one namespace's body; local: inside an anonymous namespace; scope: the names of
        # the namespaces opened inside the anonymous one ("glyphs::"), which qualify what they declare: two
        # files' glyphs::add and icons::add do not clash.
        stmt = []
        while i < end:
            t = tokens[i]
            if t == 'namespace' and not stmt:
                j = i + 1
                name = []
                while j < end and tokens[j] not in ('{', ';', '='):
                    name.append(tokens[j])
                    j += 1
                if j < end and tokens[j] == '{':
                    close = matching(tokens, j, '{', '}')
                    if local and name:
                        found.append(('namespace', scope + ''.join(name)))
                    walk(j + 1, close, local or not name, True, scope + ''.join(name) + '::' if local and name else scope)
                    i = close + 1
                    continue
                i = j + 1
                continue
            if t == 'using' and not stmt and i + 1 < end and tokens[i + 1] == 'namespace':
                j = i + 2
                name = []
                while j < end and tokens[j] != ';':
                    name.append(tokens[j])
                    j += 1
                found.append(('using namespace', ''.join(name)))
                i = j + 1
                continue
            if t == 'extern' and i + 1 < end and tokens[i + 1] == '""':
                # extern "C" { ... }: its contents have linkage.
                j = i + 2
                if j < end and tokens[j] == '{':
                    i = matching(tokens, j, '{', '}') + 1
                    continue
            if t == '<' and stmt and stmt[-1] == 'template':
                i = skip_template_args(tokens, i)
                continue
            if t == '(':
                close = matching(tokens, i, '(', ')')
                stmt.append(('()', i))
                i = close + 1
                continue
            if t == '[':
                i = matching(tokens, i, '[', ']') + 1
                stmt.append('[]')
                continue
            if t == '{':
                close = matching(tokens, i, '{', '}')
                stmt.append(('{}', i))
                i = close + 1
                # A function body, class body or braced initialiser ends the declaration unless a ';' or a
                # declarator follows (struct X {...} x;).
                if any(isinstance(s, tuple) and s[0] == '()' for s in stmt) or \
                        any(s in ('struct', 'class', 'enum', 'union') for s in stmt if isinstance(s, str)):
                    if i < end and tokens[i] == ';':
                        i += 1
                    elif i < end and tokens[i] in ('=', ',') or (i < end and re.match(r'[A-Za-z_]', tokens[i])
                                                                    and any(s in ('struct', 'class', 'enum', 'union')
                                                                            for s in stmt if isinstance(s, str))):
                        continue
                    classify(stmt, local, named_ns, scope)
                    stmt = []
                continue
            if t == ';':
                classify(stmt, local, named_ns, scope)
                stmt = []
                i += 1
                continue
            stmt.append(t)
            i += 1

    def classify(stmt, local, named_ns, scope):
        start = len(found)
        declare(stmt, local)
        found[start:] = [(kind, scope + name) for kind, name in found[start:]]

    def declare(stmt, local):
        words = [s for s in stmt if isinstance(s, str)]
        if not words:
            return
        head = words[0]
        if head in ('template',):
            words = words[1:]
            stmt = stmt[1:]
            if not words:
                return
            head = words[0]
        if head == 'friend' or head == 'static_assert' or head == 'using' and 'namespace' in words[:2]:
            return
        static = 'static' in words[:4]
        constant = ('const' in words[:3] or 'constexpr' in words[:3]) and 'inline' not in words[:3] \
            and 'extern' not in words[:3]
        if not (local or static or constant):
            return
        if head == 'using':
            if len(words) > 1 and re.match(r'[A-Za-z_]', words[1]) and '=' in words:
                found.append(('type', words[1]))
            return
        if head == 'typedef':
            name = [w for w in words if re.match(r'[A-Za-z_]\w*$', w)]
            if name:
                found.append(('type', name[-1]))
            return
        for k, kw in enumerate(words):
            if kw in ('struct', 'class', 'union', 'enum'):
                rest = words[k + 1:]
                if rest and rest[0] in ('class', 'struct'):
                    rest = rest[1:]
                if rest and re.match(r'[A-Za-z_]\w*$', rest[0]) and \
                        (any(isinstance(s, tuple) and s[0] == '{}' for s in stmt) or len(rest) == 1):
                    if len(rest) == 1 and not any(isinstance(s, tuple) for s in stmt):
                        return  # a forward declaration
                    found.append(('type', rest[0]))
                    return
                break
        # A function: the name before its first parameter list, unless an '=' comes first.
        last_name = None
        prev = None
        in_initialiser = False  # after a declarator's '=', up to the ',' of the next declarator
        for s in stmt:
            if in_initialiser:
                if s == ',':
                    in_initialiser = False
                    last_name = None
                continue
            if isinstance(s, tuple):
                if s[0] == '()' and last_name and last_name not in KEYWORDS:
                    if 'operator' not in words:
                        found.append(('function', last_name))
                    return
                if s[0] == '{}' and last_name and last_name not in KEYWORDS:
                    found.append(('variable', last_name))
                    last_name = None
                continue
            if s == '=':
                if last_name and last_name not in KEYWORDS:
                    found.append(('variable', last_name))
                in_initialiser = True
                continue
            if s == ',':
                if last_name and last_name not in KEYWORDS and len(words) > 1:
                    found.append(('variable', last_name))
                last_name = None
                continue
            if re.match(r'[A-Za-z_]\w*$', s):
                # A qualified name (Class::member) defines what its header declared, not a file-local name.
                last_name = None if prev == '::' else s
            prev = s
        if not in_initialiser and last_name and last_name not in KEYWORDS and len(words) > 1:
            found.append(('variable', last_name))

    walk(0, len(tokens), False, False)
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    build = pathlib.Path(sys.argv[1])
    wanted = set(sys.argv[2:])
    problems = 0
    for unit in sorted(build.glob('**/CMakeFiles/*.dir/Unity/unity_*.cxx')):
        target = unit.parent.parent.name[:-len('.dir')]
        if wanted and target not in wanted:
            continue
        sources = re.findall(r'#include "([^"]+)"', unit.read_text())
        names = collections.defaultdict(list)
        for source in sources:
            path = pathlib.Path(source)
            if not path.exists():
                continue
            for kind, name in sorted(set(declarations(path.read_text(errors='replace')))):
                if kind == 'using namespace':
                    print(f'{target} {unit.name}: using namespace {name} in {source}')
                    problems += 1
                else:
                    names[name].append((kind, source))
        # A file-local hook that Qt or the standard library finds by name hides their overloads from every
        # later file of the unit.
        for name in ('qHash', 'swap'):
            for kind, source in names.get(name, []):
                if kind == 'function' and len(sources) > 1:
                    print(f'{target} {unit.name}: file-local {name} in {source}')
                    problems += 1
        for name, places in sorted(names.items()):
            files = sorted({s for _, s in places})
            if len(files) > 1:
                problems += 1
                kinds = '/'.join(sorted({k for k, _ in places}))
                print(f'{target} {unit.name}: {kinds} {name}: ' + ', '.join(files))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
