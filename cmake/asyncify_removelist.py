#!/usr/bin/env python3
"""The functions of the browser build that Asyncify may leave as they are.

Asyncify instruments every function that can be on the stack when the
program waits (for an answer, for a save): by itself it takes any indirect
call to reach anything, and so instruments nearly the whole program. Here
the call graph of the same program linked without Asyncify (wasm-dis text,
with names) is followed from the imports that wait, an indirect call of a
type reaching only the table's functions of that type (WebAssembly checks
the type at each indirect call); every function that cannot reach one of
them is written to the list, comma-separated, for binaryen's
asyncify-removelist. A name the list cannot hold exactly (unbalanced
brackets, or a '*', which binaryen reads as a wildcard) is left out, and so
stays instrumented.

  asyncify_removelist.py PLAIN.wat OUT IMPORT...
"""
import re
import sys

FUNC = re.compile(r"^ \(func \$(\S+)(.*)$")
TYPE = re.compile(r"^ \(type \$(\S+) \(func(.*)\)\)$")
CALL = re.compile(r"\(call \$([^\s)]+)")
INDIRECT = re.compile(r"\(call_indirect (?:\$\S+ )?\(type \$([^\s)]+)\)")
ELEM = re.compile(r"^ \(elem .*?\)((?: \$[^\s)]+)+)\)$")


def signature(text):
    """(params, results) of a function's or a type's header."""
    params = re.findall(r"\(param (?:\$\S+ )?([^()]*)\)", text)
    results = re.findall(r"\(result ([^()]*)\)", text)
    return (tuple(" ".join(params).split()), tuple(" ".join(results).split()))


def unescape(name):
    r"""A name as the text escapes it, as binaryen matches it: "f\28\29" -> "f()"."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def balanced(name):
    for opening, closing in ("()", "[]", "{}", "<>"):
        depth = 0
        for c in name:
            depth += (c == opening) - (c == closing)
            if depth < 0:
                return False
        if depth:
            return False
    return True


def waiting(wat, imports):
    """Every function's name, and those that can be on the stack at the imports."""
    types, kinds, calls, indirect, table = {}, {}, {}, {}, []
    current = None
    with open(wat) as f:
        for line in f:
            if line.startswith(" (type "):
                m = TYPE.match(line.rstrip())
                if m:
                    types[m.group(1)] = signature(m.group(2))
            elif line.startswith(" (func "):
                m = FUNC.match(line)
                current = m.group(1)
                kinds[current] = signature(m.group(2).split("(local")[0])
                calls[current], indirect[current] = set(), set()
            elif line.startswith(" (elem "):
                m = ELEM.match(line.rstrip())
                if m:
                    table += [name[1:] for name in m.group(1).split()]
            elif line.startswith(" ("):
                current = None
            elif current is not None:
                calls[current].update(CALL.findall(line))
                indirect[current].update(types[t] for t in INDIRECT.findall(line))
    found = set(imports)
    grew = True
    while grew:
        grew = False
        reached_types = {kinds[f] for f in table if f in found and f in kinds}
        for name in calls:
            if name not in found and (calls[name] & found or indirect[name] & reached_types):
                found.add(name)
                grew = True
    return list(calls), found - set(imports)


def main():
    wat, out, imports = sys.argv[1], sys.argv[2], sys.argv[3:]
    names, found = waiting(wat, imports)
    if not found:
        sys.exit("no function reaches %s: not the module this list is for" % ", ".join(imports))
    kept = [unescape(n) for n in found]
    removed = []
    for name in map(unescape, names):
        if name not in kept and balanced(name) and "*" not in name:
            removed.append(name)
    with open(out, "w") as f:
        f.write(",".join(removed))
    print("Asyncify: %d of %d functions can wait, %d left as they are"
          % (len(found), len(names), len(removed)))


if __name__ == "__main__":
    main()
