#!/usr/bin/env python3
"""cmake/asyncify_removelist.py on a small module made with binaryen's own
wasm-as and read back by wasm-dis, as the web build reads the program: a
function that waits directly, through a caller, or through an indirect call
of the type of a waiting table function is never on the list; one that
cannot reach a wait is, even when an indirect call of another type stands
in it or it shares the waiting function's type outside the table; a name
binaryen would read as a wildcard or could not split is never on it.

  python3 tests/asyncify_removelist_test.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "cmake", "asyncify_removelist.py")

MODULE = """(module
 (type $reads (func (param i32) (result i32)))
 (type $plain (func))
 (import "a" "a" (func $wait (param i32) (result i32)))
 (table 4 4 funcref)
 (elem (i32.const 1) $reader $other $quiet_reader)
 (func $reader (param $0 i32) (result i32) (call $wait (local.get $0)))
 (func $quiet_reader (param $0 i32) (result i32) (local.get $0))
 (func $other)
 (func $indirect_reader (param $0 i32) (result i32)
  (call_indirect (type $reads) (local.get $0) (i32.const 1)))
 (func $indirect_plain (call_indirect (type $plain) (i32.const 2)))
 (func $main (param $0 i32) (param $1 i32) (result i32)
  (call $indirect_reader (local.get $0)))
 (func $same_type_not_in_table (param $0 i32) (result i32)
  (i32.add (local.get $0) (i32.const 1)))
 (func $calls_it (param $0 i32) (result i32) (call $same_type_not_in_table (local.get $0)))
 (func $wild* (drop (call $quiet_reader (i32.const 0))))
 (func $operator< (call $other))
 (export "main" (func $main))
 (export "calls_it" (func $calls_it))
 (export "indirect_plain" (func $indirect_plain))
 (export "wild" (func $wild*))
 (export "op" (func $operator<))
)
"""

# name -> whether it is on the list (left as it is by Asyncify)
EXPECTED = {
    "reader": False,            # calls the wait
    "indirect_reader": False,   # an indirect call of the waiting reader's type
    "main": False,              # calls one that waits
    "quiet_reader": True,       # the reader's type, but waits for nothing
    "other": True,
    "indirect_plain": True,     # an indirect call of a type no waiting function has
    "same_type_not_in_table": True,
    "calls_it": True,
    "wild*": False,             # binaryen would read the '*' as a wildcard
    "operator<": False,         # binaryen could not split the list around it
}


def main():
    passed = failed = 0
    with tempfile.TemporaryDirectory() as folder:
        source, binary, text, out = (os.path.join(folder, name)
                                     for name in ("m.wat", "m.wasm", "d.wat", "list"))
        with open(source, "w") as f:
            f.write(MODULE)
        subprocess.run(["wasm-as", "--debuginfo", source, "-o", binary], check=True)
        subprocess.run(["wasm-dis", binary, "-o", text], check=True)
        subprocess.run([sys.executable, SCRIPT, text, out, "wait"], check=True)
        with open(out) as f:
            listed = set(f.read().split(","))
    for name, expected in EXPECTED.items():
        if (name in listed) == expected:
            passed += 1
            print("ok   %s %s" % (name, "listed" if expected else "not listed"))
        else:
            failed += 1
            print("FAIL %s should %sbe listed (the list: %s)"
                  % (name, "" if expected else "not ", sorted(listed)))
    if listed - set(EXPECTED):
        failed += 1
        print("FAIL names listed that the module does not have: %s" % sorted(listed - set(EXPECTED)))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
