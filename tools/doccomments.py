#!/usr/bin/env python3
"""The rule that ties the headers' // comments to the reference.

    doccomments.py check [ROOT]    lists every public declaration without its comment (exit 1 if any)
    doccomments.py filter FILE     prints FILE as Doxygen reads it (the Doxyfile's INPUT_FILTER)

The public headers are those vyclass.h includes (the ones installed), and vyclass.h itself. A declaration
(class, struct, enum and enumerator, member, function, global, typedef, using, macro) is documented by a //
comment at the end of one of its lines, by comment-only lines directly below it and indented past it (which
also continue a comment at its end), or by a comment block directly above it. A block above a run of
declarations, with a blank line or the start of the scope before it, heads that run as a group when the
first declaration has a comment at its end, or when the run has two or more and the second has no block of
its own: a heading names the group, and each member still needs its own comment. Private members, default
constructors, destructors outside a group, deleted functions, forward declarations and include guards need
none, as Doxygen asks for none. The filter hands Doxygen exactly these comments, so this check and Doxygen's
warnings about undocumented members agree.
"""
import os
import re
import sys

SCOPE_WORDS = re.compile(r"^(?:template\s*<[^{;]*>\s*)?(?:typedef\s+)?(class|struct|union|enum)\b")
ACCESS = re.compile(r"^\s*(public|private|protected)\s*:\s*(//.*)?$")
COMMENT_LINE = re.compile(r"^(\s*)//(.*)$")


def public_headers(root):
    names = []
    with open(os.path.join(root, "vyclass.h"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r'#include "([^"]+)"', line)
            if m:
                names.append(m.group(1))
    return names


def split_code_comment(line):
    """Code part and trailing // comment of a line (strings and chars are skipped)."""
    i, n, quote = 0, len(line), None
    while i < n:
        c = line[i]
        if quote:
            if c == "\\":
                i += 2
                continue
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith("//", i):
            return line[:i], line[i + 2:]
        elif line.startswith("/*", i):
            end = line.find("*/", i + 2)
            line = line[:i] + " " * (end + 2 - i) + line[end + 2:] if end >= 0 else line[:i]
            n = len(line)
            continue
        i += 1
    return line, None


class Decl:
    def __init__(self, first, last, text, kind, needs):
        self.first, self.last, self.text, self.kind, self.needs = first, last, text, kind, needs
        self.doc = []          # comment lines
        self.doc_lines = []    # line numbers the doc was taken from
        self.public = needs


class Parser:
    """Splits a header into declarations per scope; records comments, headings and blank lines."""

    def __init__(self, lines):
        self.lines = lines
        self.codes, self.comments = [], []
        for line in lines:
            code, comment = split_code_comment(line.rstrip("\n"))
            self.codes.append(code)
            self.comments.append(comment)
        self.decls = []
        self.groups = []       # (heading first line, heading last line, end line)
        self.guard = self.find_guard()

    def find_guard(self):
        for i, code in enumerate(self.codes):
            m = re.match(r"\s*#ifndef\s+(\w+)", code)
            if m:
                return m.group(1)
            if code.strip() and not code.strip().startswith("#"):
                return None
        return None

    def is_blank(self, i):
        return not self.codes[i].strip() and self.comments[i] is None

    def is_comment_only(self, i):
        return not self.codes[i].strip() and self.comments[i] is not None

    def parse(self):
        self.parse_scope(0, len(self.lines), "namespace", True)
        return self

    def parse_scope(self, start, end, kind, public, owner=None):
        """Parses lines [start, end) of one scope; kind is namespace, class, struct or enum."""
        i = start
        stmt_first, stmt_parts = None, []
        while i < end:
            code = self.codes[i]
            stripped = code.strip()
            if stmt_first is None:
                if not stripped:
                    i += 1
                    continue
                m = ACCESS.match(self.lines[i].rstrip("\n"))
                if m and kind in ("class", "struct"):
                    public = m.group(1) != "private"
                    self.decls.append(Decl(i, i, "", "label", False))
                    i += 1
                    continue
                if stripped.startswith("#"):
                    i = self.preprocessor(i, public and kind != "enum")
                    continue
                if stripped.startswith("}"):
                    i += 1
                    continue
                stmt_first = i
            stmt_parts.append(code)
            text = " ".join(stmt_parts)
            if kind == "enum":
                if "," in code or i == end - 1 or (i + 1 < end and self.codes[i + 1].strip().startswith("}")):
                    name = text.split("=")[0].strip(" ,")
                    if name:
                        self.decls.append(Decl(stmt_first, i, name, "enumerator", public))
                    stmt_first, stmt_parts = None, []
                i += 1
                continue
            # A scope opens on this line?
            opens = text.count("{")
            closes = text.count("}")
            m = SCOPE_WORDS.match(text.strip())
            paren_free = "(" not in text.split("{")[0]
            if opens > closes and m and paren_free:
                body_start = i
                body_end = self.matching_brace(i, code.index("{") if "{" in code else 0)
                sub = m.group(1)
                decl = Decl(stmt_first, body_end, text, sub, public)
                self.decls.append(decl)
                self.decls.append(Decl(body_start, body_start, "", "open", False))
                after = self.codes[body_start][self.codes[body_start].find("{") + 1:]
                if sub == "enum" and after.strip():
                    # A one-line enum: its enumerators share the line's comment.
                    decl.inline_enum = True
                else:
                    name = re.search(r"\b(?:class|struct|union)\s+(?:VYCLASS_API\s+)?(\w+)", text)
                    self.parse_scope(body_start + 1, body_end, "enum" if sub == "enum" else sub,
                                     public and sub != "class" if sub != "enum" else public,
                                     name.group(1) if name else None)
                self.decls.append(Decl(body_end, body_end, "", "close", False))
                stmt_first, stmt_parts = None, []
                i = body_end + 1
                continue
            if opens > closes:
                # A function body: skip to its end.
                body_end = self.matching_brace(stmt_first, None)
                self.add_stmt(stmt_first, body_end, " ".join(self.codes[stmt_first:body_end + 1]), public, owner)
                stmt_first, stmt_parts = None, []
                i = body_end + 1
                continue
            if opens == closes and opens and text.rstrip().endswith("}"):
                self.add_stmt(stmt_first, i, text, public, owner)
                stmt_first, stmt_parts = None, []
                i += 1
                continue
            if text.rstrip().endswith(";"):
                self.add_stmt(stmt_first, i, text, public, owner)
                stmt_first, stmt_parts = None, []
            i += 1

    def matching_brace(self, line, col):
        depth = 0
        for j in range(line, len(self.codes)):
            code = self.codes[j] if (j != line or col is None) else self.codes[j][col:]
            for c in code:
                if c == "{":
                    depth += 1
                elif c == "}":
                    depth -= 1
                    if depth == 0:
                        return j
        return len(self.codes) - 1

    def add_stmt(self, first, last, text, public, owner=None):
        t = " ".join(text.split())
        needs = public
        if re.search(r"=\s*delete\s*;", t) or self.is_structor(t, owner):
            needs = False
        if t.startswith("friend ") or re.match(r"^(class|struct)\s+\w+\s*;$", t):
            needs = False
        if t.startswith("template") and t.endswith(";") and "(" not in t and "=" not in t:
            needs = False
        decl = Decl(first, last, t, "member", needs)
        decl.public = public
        self.decls.append(decl)

    @staticmethod
    def is_structor(t, owner):
        """Default constructors and destructors, for which Doxygen asks no comment (but see assign)."""
        t = re.sub(r"^((explicit|virtual|inline|constexpr)\s+)+", "", t)
        m = re.match(r"^(~?)(\w+)\s*\(\s*(void)?\s*\)", t)
        return m is not None and m.group(2) == owner

    def preprocessor(self, i, public):
        first = i
        while self.codes[i].rstrip().endswith("\\") and i + 1 < len(self.codes):
            i += 1
        m = re.match(r"\s*#\s*define\s+(\w+)", self.codes[first])
        if m and m.group(1) != self.guard:
            self.decls.append(Decl(first, i, m.group(1), "macro", public))
        else:
            self.decls.append(Decl(first, i, "", "pp", False))
        return i + 1

    # Comments -----------------------------------------------------------------------------------------

    def assign(self):
        """Gives each declaration its comment and finds the group headings."""
        firsts = {d.first for d in self.decls if d.kind not in ("label", "open", "close", "pp")}
        taken = set()
        # Trailing comments and their continuation lines.
        for d in self.decls:
            if d.kind in ("label", "open", "close", "pp"):
                continue
            lines = [d.first] if d.kind in ("class", "struct", "union", "enum") else range(d.first, d.last + 1)
            if d.kind in ("class", "struct", "union", "enum") and getattr(d, "inline_enum", False):
                lines = range(d.first, d.last + 1)
            for j in lines:
                if self.comments[j] is not None and self.codes[j].strip():
                    d.doc.append(self.comments[j])
                    d.doc_lines.append(j)
                    taken.add(j)
            if d.doc_lines or d.kind == "member":
                j = d.doc_lines[-1] if d.doc_lines else d.last
                col = self.lines[d.first].index(self.lines[d.first].lstrip()[0]) if self.lines[d.first].strip() else 0
                k = j + 1
                while k < len(self.lines) and self.is_comment_only(k) and \
                        COMMENT_LINE.match(self.lines[k]).start(2) - 2 > col and k not in firsts:
                    d.doc.append(self.comments[k])
                    d.doc_lines.append(k)
                    taken.add(k)
                    k += 1
        # Blocks above declarations.
        for d in self.decls:
            if d.kind in ("label", "open", "close", "pp"):
                continue
            k = d.first - 1
            block = []
            while k >= 0 and self.is_comment_only(k) and k not in taken:
                block.insert(0, k)
                k -= 1
            if not block:
                continue
            before = k
            heads_scope = before < 0 or self.is_blank(before) or ACCESS.match(self.lines[before]) or \
                self.codes[before].rstrip().endswith("{")
            if heads_scope and (d.doc or self.run_length(d) >= 2 and not self.second_has_block(d, taken)):
                self.groups.append((block[0], block[-1], self.run_end(d)))
                for j in block:
                    taken.add(j)
                continue
            d.doc = [self.comments[j] for j in block] + d.doc
            d.doc_lines = block + d.doc_lines
            for j in block:
                taken.add(j)
        # Inside a named group Doxygen asks for the destructor's comment too.
        for d in self.decls:
            if d.kind == "member" and not d.needs and "~" in d.text.split("(")[0] and \
                    not re.search(r"=\s*delete", d.text):
                if any(first < d.first <= end for first, _, end in self.groups):
                    d.needs = d.public
        return self

    def run_items(self, d):
        idx = self.decls.index(d)
        items = []
        for e in self.decls[idx:]:
            if e.kind in ("label", "close"):
                break
            if items and self.blank_between(items[-1].last, e.first):
                break
            if e.kind == "open":
                continue
            if items and e.first <= items[-1].last:
                continue          # nested in the previous declaration
            items.append(e)
        return items

    def second_has_block(self, d, taken):
        """The run documents each member by a block above it: then the first block is the first's."""
        items = [e for e in self.run_items(d) if e.kind != "pp"]
        k = items[1].first - 1
        return self.is_comment_only(k) and k not in taken

    def blank_between(self, a, b):
        return any(self.is_blank(j) for j in range(a + 1, b))

    def run_length(self, d):
        return len([e for e in self.run_items(d) if e.kind != "pp"])

    def run_end(self, d):
        return self.run_items(d)[-1].last


def parse(path):
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    return Parser(lines).parse().assign()


def check(root):
    missing = []
    for name in public_headers(root):
        p = parse(os.path.join(root, name))
        for d in p.decls:
            if d.needs and not d.doc:
                missing.append("%s:%d: %s" % (name, d.first + 1, d.text[:100]))
    for line in missing:
        print(line)
    if missing:
        print("doccomments: %d public declarations without a comment" % len(missing), file=sys.stderr)
        return 1
    return 0


def escape(text):
    """Comment text as literal Doxygen text; `code` spans stay as they are."""
    parts = text.split("`")
    for i in range(0, len(parts), 2):
        parts[i] = re.sub(r'"[^"]*"|[^"]+', escape_outside_quotes, parts[i])
    return "`".join(parts).replace("*/", "* /")


def escape_outside_quotes(match):
    """Doxygen takes a quoted text as it stands."""
    piece = match.group(0)
    if piece.startswith('"'):
        return piece
    return re.sub(r"([\\@<>&#%$])", r"\\\1", piece)


def doc_text(lines):
    """One paragraph; a message's wParam, lParam and result lines are joined by semicolons."""
    text = ""
    for line in (l.strip() for l in lines):
        if not line:
            continue
        if text and re.match(r"^(wParam|lParam|result):", line):
            text += "; "
        elif text:
            text += " "
        text += escape(line)
    return text


def split_declarators(line, doc=None):
    """`int a, b;` as `doc int a; doc int b;`, since Doxygen gives a comment to the first name only."""
    m = re.match(r"^(\s*)((?:static\s+|const\s+)*[\w:]+[\s*&]+)(\w+(?:\s*,\s*[*&]*\w+)+)\s*;\s*$", line)
    if not m:
        return None
    if doc is None:
        return True
    names = [n.strip() for n in m.group(3).split(",")]
    return m.group(1) + " ".join("%s%s%s;" % (doc, m.group(2), n) for n in names)


def filter_file(path):
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    p = Parser(lines).parse().assign()
    out = [l.rstrip("\n") for l in lines]
    codes = list(p.codes)
    # Drop every comment; the doc comments come back in front of their declarations.
    for j in range(len(out)):
        if p.comments[j] is not None:
            out[j] = codes[j].rstrip()
    prefix, suffix, heads, closes = {}, {}, {}, {}
    for d in p.decls:
        if d.kind in ("label", "open", "close", "pp"):
            continue
        if not d.needs and d.text and re.search(r"=\s*delete\s*;", d.text):
            for j in range(d.first, d.last + 1):
                out[j] = ""
            continue
        if d.doc and d.first == d.last and split_declarators(out[d.first]):
            out[d.first] = split_declarators(out[d.first], "/** %s */ " % doc_text(d.doc))
        elif d.doc:
            prefix.setdefault(d.first, []).append("/** %s */ " % doc_text(d.doc))
    for first, last, end in p.groups:
        title = doc_text(p.comments[j] for j in range(first, last + 1))
        heads.setdefault(first, []).append("/** \\name %s */ /**@{*/ " % title)
        # After the run, not on its last line, which may be a macro's.
        if end + 1 < len(out):
            closes.setdefault(end + 1, []).append("/**@}*/ ")
        else:
            suffix.setdefault(end, []).append("\n/**@}*/")
    for j in set(heads) | set(closes):
        prefix[j] = closes.get(j, []) + heads.get(j, []) + prefix.get(j, [])
    for j, texts in prefix.items():
        line = out[j]
        indent = len(line) - len(line.lstrip())
        out[j] = line[:indent] + "".join(texts) + line[indent:]
    for j, texts in suffix.items():
        out[j] = out[j] + "".join(texts)
    header = p.comments[0] if p.comments and p.comments[0] is not None and not p.codes[0].strip() else None
    if header is not None and not any(d.first == 0 for d in p.decls if d.doc_lines and 0 in d.doc_lines):
        block = [p.comments[j] for j in range(len(out)) if all(p.is_comment_only(k) for k in range(j + 1))]
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
        name = os.path.relpath(os.path.abspath(path), os.path.abspath(root)).replace(os.sep, "/")
        out[0] = "/** \\file %s %s */" % (name, doc_text(block))
    sys.stdout.write("\n".join(out) + "\n")
    return 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "check":
        root = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
        return check(root)
    if len(argv) == 3 and argv[1] == "filter":
        return filter_file(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
