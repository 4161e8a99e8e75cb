#!/usr/bin/env python3
"""Runs vxas on one end-to-end case in a fresh temporary directory and compares the results.

A case directory holds:
  args      the argument words after the program's name, one per line (raw bytes; an empty
            line is an empty word); no file means no arguments
  args.py   (optional, instead of args) Python that sets `args` to the list of argument words
            (bytes), for words too long to keep in a file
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
  file_size_limit  (optional) the largest file the program may write, in bytes
            (RLIMIT_FSIZE): a write past it fails as on a full disk. It also stops a run
            that would write a file without end before it fills the disk
  closed_descriptors  (optional) descriptor numbers, such as "0 2", closed when the program
            starts; with 1 closed the program has no console and the expected stdout is empty
  console_closed  (optional, its presence counts) the console is a pipe whose reading end is
            closed, so every console write fails; the expected stdout is empty
  console_file  (optional) one redirection per line, each line exactly "> NAME", ">> NAME" or
            "1<> NAME" (one space; NAME has no blanks, is not absolute and has no ".."): the
            console is the file NAME of the working directory, opened as the shell opens it for
            that redirection (emptied, written at its end, or written from its start without
            being emptied), after the inputs are in place. Each line is a run of its own in a
            fresh directory, with the same expectations; the expected stdout is empty, and NAME
            is checked afterwards like every other file. A console_file with no line, or with
            any other line (a blank one too), is a fault of the case
Every file in the working directory afterwards must be an unchanged file of in/ or a file
of out/; a file of out/ that is missing is a failure, and so is an input that is gone. A
symbolic link among the inputs (generate.py may make one, dangling or not) is compared as a
link: afterwards it must be the same link, and it is never read through; the file it points
to is checked under its own name. A file of out/ must be a file, not a link. The program
always sees "vxas" as its own name.

The exit status is 0 when every run of the case matches, 77 when the case is skipped (only the
memory_limit rule above skips one; a skipped case does not run), and 1 after any mismatch or
when the case itself is faulty (a message says what is wrong with it).
"""
import difflib
import hashlib
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile


def read(path):
    with open(path, "rb") as f:
        return f.read()


def files_under(root):
    """The files and symbolic links under root by relative name; links are not followed."""
    found = {}
    for dirpath, dirs, names in os.walk(root):
        links_to_dirs = [d for d in dirs if os.path.islink(os.path.join(dirpath, d))]
        for name in names + links_to_dirs:
            full = os.path.join(dirpath, name)
            found[os.path.relpath(full, root).encode("utf-8", "surrogateescape")] = full
    return found


def snapshot(path):
    """What an input is: a link and where it points, or a file and its bytes."""
    if os.path.islink(path):
        return ("link", os.readlink(path))
    return ("file", read(path))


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


class CaseError(Exception):
    """The case directory itself is faulty: it cannot be run as it stands."""


def optional_number(case, name):
    """The number in the case's file NAME, or None when there is no such file."""
    path = os.path.join(case, name)
    return int(read(path).strip()) if os.path.exists(path) else None


def child_setup(case):
    """A function that sets the child's limits and closes its descriptors before exec, or None.

    It runs in the child after subprocess has put descriptors 0, 1 and 2 in place."""
    memory = optional_number(case, "memory_limit")
    file_size = optional_number(case, "file_size_limit")
    closed_file = os.path.join(case, "closed_descriptors")
    closed = []
    if os.path.exists(closed_file):
        closed = [int(word) for word in read(closed_file).split()]
    if memory is None and file_size is None and not closed:
        return None

    def setup():
        if memory is not None:
            limit = memory * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        if file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
        for fd in closed:
            os.close(fd)
    return setup


def case_arguments(case):
    """The argument words of the case: from args.py, from args, or none."""
    script = os.path.join(case, "args.py")
    if os.path.exists(script):
        words = {}
        exec(read(script), words)
        return words["args"]
    args_file = os.path.join(case, "args")
    return read(args_file).split(b"\n")[:-1] if os.path.exists(args_file) else []


REDIRECTION = re.compile(rb"(>|>>|1<>) (\S+)")


def console_redirections(case):
    """The case's console redirections, each an (operator, name) pair, or [None] for none."""
    path = os.path.join(case, "console_file")
    if not os.path.exists(path):
        return [None]
    lines = read(path).split(b"\n")
    if lines[-1] == b"":
        lines.pop()  # the end of the last line
    if not lines:
        raise CaseError("console_file holds no redirection")
    redirections = []
    for number, line in enumerate(lines, 1):
        match = REDIRECTION.fullmatch(line)
        if match is None:
            raise CaseError(f"console_file line {number} is not a redirection "
                            f'("> NAME", ">> NAME" or "1<> NAME"): {line!r}')
        operator, name = match[1], match[2]
        if name.startswith(b"/") or b".." in name.split(b"/"):
            raise CaseError(f"console_file line {number} names a file outside the working "
                            f"directory: {line!r}")
        redirections.append((operator, name))
    return redirections


def console_of(case, work, redirection):
    """The descriptor the program gets as its console, or subprocess.PIPE to capture it."""
    # A console without a reader: the pipe's reading end is closed before the run.
    if os.path.exists(os.path.join(case, "console_closed")):
        reader, writer = os.pipe()
        os.close(reader)
        return writer
    if redirection is None:
        return subprocess.PIPE
    operator, name = redirection
    flags = {b">": os.O_WRONLY | os.O_TRUNC, b">>": os.O_WRONLY | os.O_APPEND,
             b"1<>": os.O_RDWR}[operator]
    return os.open(os.path.join(work.encode(), name), flags | os.O_CREAT, 0o644)


def skip_reason(case):
    """Why the case is not to run here, or None when it runs."""
    if (os.path.exists(os.path.join(case, "memory_limit"))
            and os.environ.get("VXAS_SANITIZED") == "1"):
        return "a sanitizer build cannot run under an address-space limit"
    return None


def run(vxas, case, redirections):
    """A run of the case for each console redirection; the number of failures."""
    failures = 0
    for redirection in redirections:
        if redirection is not None:
            print("=== console: " + b" ".join(redirection).decode("utf-8", "replace"))
        failures += run_once(vxas, case, redirection)
    return failures


def run_once(vxas, case, redirection):
    """One run of the case, with the console as `redirection` says; the number of failures."""
    args = case_arguments(case)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        in_dir = os.path.join(case, "in")
        if os.path.isdir(in_dir):
            shutil.copytree(in_dir, work, dirs_exist_ok=True)
        generator = os.path.join(case, "generate.py")
        if os.path.exists(generator):
            subprocess.run([sys.executable, os.path.abspath(generator)], cwd=work, check=True)
        inputs = {rel: snapshot(full) for rel, full in files_under(work).items()}
        console = console_of(case, work, redirection)
        try:
            proc = subprocess.run([b"vxas"] + args, executable=vxas, cwd=work,
                                  stdin=subprocess.DEVNULL, stdout=console,
                                  stderr=subprocess.PIPE, timeout=120,
                                  preexec_fn=child_setup(case))
        except subprocess.TimeoutExpired:
            print("--- the program did not end within 120 seconds")
            return failures + 1
        finally:
            if console != subprocess.PIPE:
                os.close(console)
        if proc.stderr:
            print("--- the program wrote to the error stream:")
            print(proc.stderr.decode("utf-8", "replace")[:2000])
            failures += 1
        want_status = int(read(os.path.join(case, "status")).strip())
        if proc.returncode != want_status:
            print(f"--- exit status: expected {want_status}, got {proc.returncode}")
            failures += 1
        want_stdout = read(os.path.join(case, "stdout"))
        got_stdout = proc.stdout or b""
        if got_stdout != want_stdout:
            show_difference("stdout", want_stdout, got_stdout)
            failures += 1
        expected = expected_outputs(case)
        actual = files_under(work)
        for rel, (kind, want) in sorted(expected.items()):
            name = rel.decode("utf-8", "surrogateescape")
            if rel not in actual:
                print(f"--- expected file {name} was not written")
                failures += 1
                continue
            if os.path.islink(actual[rel]):
                print(f"--- expected file {name} is a symbolic link")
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
            elif snapshot(full) != inputs[rel]:
                kind = "link" if inputs[rel][0] == "link" else "file"
                print(f"--- input {kind} {name} was changed")
                failures += 1
        for rel in sorted(set(inputs) - set(actual) - set(expected)):
            print(f"--- input {rel.decode('utf-8', 'surrogateescape')} is gone")
            failures += 1
    return failures


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: run_case.py VXAS CASE_DIR")
    vxas, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    try:
        # A faulty case is reported even where it would be skipped.
        redirections = console_redirections(case)
    except CaseError as error:
        sys.exit(f"run_case.py: {case}: faulty case: {error}")
    reason = skip_reason(case)
    if reason is not None:
        print("skipped: " + reason)
        sys.exit(SKIPPED)
    failures = run(vxas, case, redirections)
    sys.exit(1 if failures else 0)
