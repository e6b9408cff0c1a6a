#!/usr/bin/env python3
"""Every relative link of the documents leads somewhere.

  doc_links_test.py SOURCE_DIR

Reads README.md and every doc/*.md under SOURCE_DIR and checks each link
and image that is not an address on the web: the file it names exists, and
a #anchor names a heading of that document (or of the same one), as the
forge that shows them makes a heading's anchor. A section renamed or moved
from one document to another breaks the links to it; this finds them.
"""

import glob
import os
import re
import sys

# [text](target) and [text](target "title"); the text may hold code.
LINK = re.compile(r"\[(?:[^\]`]|`[^`]*`)*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
# <img src="..."> and <a href="...">.
HTML = re.compile(r"<(?:img|a)\s[^>]*?(?:src|href)=\"([^\"]+)\"")


def prose_lines(text):
    """The lines outside fenced code blocks, with their numbers."""
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
        elif not fenced:
            yield number, line


def slug(heading):
    """A heading's anchor: its text in lower case, without punctuation,
    spaces as hyphens. "The page's first question" -> "the-pages-first-question"."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading.strip())
    text = re.sub(r"[^\w\- ]", "", text.lower())
    return text.replace(" ", "-")


def anchors(text):
    """Every heading's anchor in a document; a repeated one numbered -1, -2..."""
    seen = {}
    found = set()
    for _, line in prose_lines(text):
        heading = re.match(r"#{1,6}\s+(.*?)\s*#*\s*$", line)
        if heading:
            base = slug(heading.group(1))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else "%s-%d" % (base, count))
    return found


def targets(text):
    """Each link's target in a document, with its line; code spans left out."""
    for number, line in prose_lines(text):
        line = re.sub(r"``.*?``", "", line)
        line = re.sub(r"`[^`\[\]]*`", "", line)
        for pattern in (LINK, HTML):
            for match in pattern.finditer(line):
                yield number, match.group(1)


def faults(root):
    documents = [os.path.join(root, "README.md")] + sorted(
        glob.glob(os.path.join(root, "doc", "*.md")))
    texts = {}
    for path in documents:
        with open(path, encoding="utf-8") as f:
            texts[os.path.realpath(path)] = f.read()
    found = []
    for path in documents:
        text = texts[os.path.realpath(path)]
        for number, target in targets(text):
            if re.match(r"[a-z][a-z0-9+.-]*:", target):
                continue
            where = "%s:%d: %s" % (os.path.relpath(path, root), number, target)
            file_part, _, anchor = target.partition("#")
            linked = os.path.realpath(
                os.path.join(os.path.dirname(path), file_part)) if file_part else \
                os.path.realpath(path)
            if not os.path.exists(linked):
                found.append(where + ": no such file")
                continue
            if not anchor:
                continue
            if linked not in texts and linked.endswith(".md"):
                with open(linked, encoding="utf-8") as f:
                    texts[linked] = f.read()
            if linked not in texts:
                found.append(where + ": an anchor in a file that is no document")
            elif anchor not in anchors(texts[linked]):
                found.append(where + ": no heading makes this anchor")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    # Anchors worked out by the forge's rule, by hand.
    for heading, expected in [
            ("The page's first question", "the-pages-first-question"),
            ("A season, step by step", "a-season-step-by-step"),
            ("Options", "options"),
            ("`--plan --csv`", "--plan---csv"),
            ("The card's date, its name and the undo", "the-cards-date-its-name-and-the-undo"),
            ("冬の乱闘 Winter", "冬の乱闘-winter"),
            ("[Windows](x.md) build", "windows-build")]:
        if slug(heading) != expected:
            sys.exit("the anchor of %r is %r, not %r" % (heading, slug(heading), expected))
    if anchors("# A\n## A\n```\n# A\n```\n### A\n") != {"a", "a-1", "a-2"}:
        sys.exit("repeated headings are not numbered as the forge numbers them")
    found = faults(sys.argv[1])
    for fault in found:
        print(fault)
    if found:
        sys.exit("%d broken link(s)" % len(found))
    print("every link of the documents leads somewhere")


if __name__ == "__main__":
    main()
