#!/usr/bin/env python3
"""Runs vxas on one end-to-end case in a fresh temporary directory and compares the results.

A case directory holds:
  args      the argument words after the program's name, one per line (raw bytes; an empty
            line is an empty word); no file means no arguments
  in/       files copied into the working directory before the run
  generate.py  (optional) run in the working directory before the run, to make inputs too
            big to keep in the repository; what it writes counts as input
  stdout    the expected console output, byte for byte
  status    the expected exit status
  out/      the files expected in the working directory after the run, byte for byte;
            out/NAME.sha256 holds the SHA-256 of NAME instead of its bytes
  memory_limit  (optional) the address space the program may use, in MiB. A sanitizer build
            cannot start under such a limit: with VXAS_SANITIZED=1 in the environment the
            case is skipped (exit status 77)
Every file in the working directory afterwards must be an unchanged file of in/ or a file
of out/; a file of out/ that is missing is a failure. The program always sees "vxas" as its
own name.
"""
import difflib
import hashlib
import os
import resource
import shutil
import subprocess
import sys
import tempfile


def read(path):
    with open(path, "rb") as f:
        return f.read()


def files_under(root):
    found = {}
    for dirpath, _dirs, names in os.walk(root):
        for name in names:
            full = os.path.join(dirpath, name)
            found[os.path.relpath(full, root).encode("utf-8", "surrogateescape")] = full
    return found


def show_difference(what, expected, actual):
    print(f"--- {what} differs")
    try:
        exp = expected.decode("utf-8", "surrogateescape").splitlines(keepends=True)
        act = actual.decode("utf-8", "surrogateescape").splitlines(keepends=True)
    except Exception:
        exp, act = [repr(expected)], [repr(actual)]
    diff = list(difflib.unified_diff(exp, act, "expected", "actual", n=2))
    if diff:
        sys.stdout.writelines(line if line.endswith("\n") else line + "\\ (no line end)\n"
                              for line in diff[:60])
    else:
        for i, (a, b) in enumerate(zip(expected, actual)):
            if a != b:
                print(f"first different byte at offset {i}: expected {a:#04x}, got {b:#04x}")
                break
        else:
            print(f"lengths differ: expected {len(expected)}, got {len(actual)}")


def expected_outputs(case):
    out_dir = os.path.join(case, "out")
    expected = {}
    if os.path.isdir(out_dir):
        for rel, full in files_under(out_dir).items():
            if rel.endswith(b".sha256"):
                expected[rel[: -len(b".sha256")]] = ("sha256", read(full).split()[0].decode())
            else:
                expected[rel] = ("bytes", read(full))
    return expected


SKIPPED = 77


def memory_limiter(case):
    """A function that limits the child's address space, or None."""
    limit_file = os.path.join(case, "memory_limit")
    if not os.path.exists(limit_file):
        return None
    limit = int(read(limit_file).strip()) * 1024 * 1024
    return lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


def run(vxas, case):
    limiter = memory_limiter(case)
    if limiter and os.environ.get("VXAS_SANITIZED") == "1":
        print("skipped: a sanitizer build cannot run under an address-space limit")
        return SKIPPED
    args_file = os.path.join(case, "args")
    args = read(args_file).split(b"\n")[:-1] if os.path.exists(args_file) else []
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        in_dir = os.path.join(case, "in")
        if os.path.isdir(in_dir):
            shutil.copytree(in_dir, work, dirs_exist_ok=True)
        generator = os.path.join(case, "generate.py")
        if os.path.exists(generator):
            subprocess.run([sys.executable, os.path.abspath(generator)], cwd=work, check=True)
        inputs = {rel: read(full) for rel, full in files_under(work).items()}
        proc = subprocess.run([b"vxas"] + args, executable=vxas, cwd=work,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120,
                              preexec_fn=limiter)
        if proc.stderr:
            print("--- the program wrote to the error stream:")
            print(proc.stderr.decode("utf-8", "replace")[:2000])
            failures += 1
        want_status = int(read(os.path.join(case, "status")).strip())
        if proc.returncode != want_status:
            print(f"--- exit status: expected {want_status}, got {proc.returncode}")
            failures += 1
        want_stdout = read(os.path.join(case, "stdout"))
        if proc.stdout != want_stdout:
            show_difference("stdout", want_stdout, proc.stdout)
            failures += 1
        expected = expected_outputs(case)
        actual = files_under(work)
        for rel, (kind, want) in sorted(expected.items()):
            name = rel.decode("utf-8", "surrogateescape")
            if rel not in actual:
                print(f"--- expected file {name} was not written")
                failures += 1
                continue
            got = read(actual[rel])
            if kind == "sha256":
                digest = hashlib.sha256(got).hexdigest()
                if digest != want:
                    print(f"--- {name}: sha256 {digest}, expected {want}")
                    failures += 1
            elif got != want:
                show_difference(name, want, got)
                failures += 1
        for rel, full in sorted(actual.items()):
            if rel in expected:
                continue
            name = rel.decode("utf-8", "surrogateescape")
            if rel not in inputs:
                print(f"--- unexpected file {name} was written")
                failures += 1
            elif read(full) != inputs[rel]:
                print(f"--- input file {name} was changed")
                failures += 1
    return failures


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: run_case.py VXAS CASE_DIR")
    failures = run(os.path.abspath(sys.argv[1]), sys.argv[2])
    sys.exit(SKIPPED if failures == SKIPPED else 1 if failures else 0)
