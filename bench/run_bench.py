#!/usr/bin/env python3
"""Benchmark of vxas on large generated sources.

Generates sources of about 20,000, 200,000 and 1,000,000 lines, assembles each several times
with logging off (3 arguments: source, output, rom) and on (5 arguments: ... log nowarn), and
prints the median wall time, the peak memory of the assembler process and the ratio of each
size's time to the previous size's. A bare process start (vxas with no argument) is timed for
comparison. Nothing about time is asserted; every assembly must end with status 0.

    python3 bench/run_bench.py --vxas build/vxas            # the full table
    python3 bench/run_bench.py --vxas build/vxas --smoke    # the smallest size once

The sources: about half one-word and half two-word instructions, whose operands mostly refer
to labels drawn from all labels of the source (forward and backward), some to constants or
numbers; a quarter as many labels as instructions; some data directives (words, references,
characters, strings) and constant definitions; a few comments. Every label and constant is
referred to at least once, so that the run does not print a warning per symbol. When the
location counter nears $f000 the origin moves back to $2000: that keeps the code clear of the
vector block at $fffa, and since the word-limit test counts from the highest address reached
(which then stays below $f000), the default limit is never hit.
"""

import argparse
import os
import pathlib
import random
import statistics
import sys
import tempfile

from benchlib import GNU_TIME, add_common_arguments, peak_memory, run_once

SIZES = (20_000, 200_000, 1_000_000)

ONE_WORD = ("nop", "add", "sub", "and", "or", "xor", "shl", "shr", "rol", "tab", "tax", "txa",
            "inc", "dec", "inx", "dex", "iny", "dey", "clc", "psh", "pop", "rts", "pshx", "popx")
TWO_WORD = ("lda", "ldb", "ldx", "ldy", "sta", "stb", "stx", "sty", "jmp", "jsr", "beq", "bne",
            "bcs", "bcc", "cpxi", "ldaax", "staiax", "inm", "adm", "b1s")

ORIGIN = 0x2000
MOVE_BACK_AT = 0xF000


def generate(lines, seed):
    """The text of a source of about `lines` lines."""
    rng = random.Random(seed)
    instructions = round(lines * 0.76)
    labels = instructions // 4
    data = round(lines * 0.03)
    constants = max(1, round(lines * 0.01))
    comments = max(0, lines - instructions - labels - data - constants)

    kinds = (["i"] * instructions + ["l"] * labels + ["d"] * data + ["c"] * constants +
             [";"] * comments)
    rng.shuffle(kinds)

    # Which instructions have an operand word, and what each such operand refers to: every
    # label and every constant once, the rest drawn at random.
    two_word = [rng.random() < 0.5 for _ in range(instructions)]
    operand_count = sum(two_word) + data
    refs = [("/", i) for i in range(labels)] + [("\\", i) for i in range(constants)]
    while len(refs) < operand_count:
        r = rng.random()
        if r < 0.80:
            refs.append(("/", rng.randrange(labels)))
        elif r < 0.90:
            refs.append(("\\", rng.randrange(constants)))
        else:
            refs.append(("$", rng.randrange(0x10000)))
    rng.shuffle(refs)

    def operand(ref):
        kind, n = ref
        if kind == "/":
            return f"/Label{n}"
        if kind == "\\":
            return f"\\K{n}"
        return f"${n:x}"

    out = [";; generated benchmark source\n"]
    address = ORIGIN
    next_label = next_constant = next_instruction = next_ref = 0
    for kind in kinds:
        if address > MOVE_BACK_AT:
            out.append(".org $2000\n")
            address = ORIGIN
        if kind == "i":
            if two_word[next_instruction]:
                text = f"\t{rng.choice(TWO_WORD)} {operand(refs[next_ref])}"
                next_ref += 1
                address += 2
            else:
                text = f"\t{rng.choice(ONE_WORD)}"
                address += 1
            next_instruction += 1
            if rng.random() < 0.1:
                text += " ; remark"
            out.append(text + "\n")
        elif kind == "l":
            out.append(f"Label{next_label}:\n")
            next_label += 1
        elif kind == "c":
            out.append(f".c K{next_constant}=${rng.randrange(0x10000):x}\n")
            next_constant += 1
        elif kind == "d":
            r = rng.random()
            if r < 0.6:
                out.append(f".d {operand(refs[next_ref])}\n")
                next_ref += 1
                address += 1
            elif r < 0.8:
                out.append(f".a {chr(rng.randrange(0x21, 0x7F))}\n")
                address += 1
            else:
                text = "".join(chr(rng.randrange(0x61, 0x7B)) for _ in range(rng.randrange(1, 16)))
                letter = rng.choice("zs")
                out.append(f'.{letter} "{text}"\n')
                address += len(text) + (letter == "z")
        else:
            out.append("; a remark line\n")
    # Operands still unused (one per data line that took none) become word directives.
    while next_ref < len(refs):
        if address > MOVE_BACK_AT:
            out.append(".org $2000\n")
            address = ORIGIN
        out.append(f".d {operand(refs[next_ref])}\n")
        next_ref += 1
        address += 1
    return "".join(out)


def source_file(workdir, lines, seed):
    path = workdir / f"bench_{lines}_{seed}.vxs"
    if not path.exists():
        text = generate(lines, seed)
        tmp = path.with_suffix(".tmp")
        tmp.write_text(text, encoding="ascii")
        tmp.replace(path)
    return path


def measure(vxas, args, cwd, runs, expect_status=0):
    times = [run_once([vxas] + args, cwd, expect_status) for _ in range(runs)]
    return {"median": statistics.median(times), "min": min(times),
            "rss": peak_memory([vxas] + args, cwd)}


def megabytes(rss):
    return f"{rss / 2**20:8.1f}" if rss is not None else f"{'n/a':>8}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    add_common_arguments(parser)
    parser.add_argument("--smoke", action="store_true",
                        help="run the smallest size once, to show that the benchmark works")
    parser.add_argument("--runs", type=int, default=5, help="runs per size and log setting")
    parser.add_argument("--sizes", default=",".join(str(s) for s in SIZES),
                        help="comma-separated line counts")
    parser.add_argument("--seed", type=int, default=1)
    opts = parser.parse_args()

    vxas = str(pathlib.Path(opts.vxas).resolve())
    if not os.access(vxas, os.X_OK):
        sys.exit(f"no assembler at {vxas}")
    sizes = [int(s) for s in opts.sizes.split(",")]
    runs = opts.runs
    bare_runs = 20
    if opts.smoke:
        sizes, runs, bare_runs = sizes[:1], 1, 3

    with tempfile.TemporaryDirectory(prefix="vxas_bench.") as tmp:
        workdir = pathlib.Path(opts.workdir or tmp).resolve()
        workdir.mkdir(parents=True, exist_ok=True)
        rundir = workdir / "run"
        rundir.mkdir(exist_ok=True)

        bare = measure(vxas, [], rundir, bare_runs, expect_status=1)
        results = []
        for lines in sizes:
            src = source_file(workdir, lines, opts.seed)
            actual_lines = src.read_bytes().count(b"\n")
            for log, args in (("off", [str(src), "out.rom", "rom"]),
                              ("on", [str(src), "out.rom", "rom", "log", "nowarn"])):
                result = measure(vxas, args, rundir, runs)
                result.update(lines=actual_lines, log=log)
                if log == "on":
                    result["log_lines"] = (rundir / "asm.log").read_bytes().count(b"\n")
                results.append(result)

    print(f"vxas: {vxas}")
    print(f"runs per row: {runs} (bare start: {bare_runs}); times are wall-clock medians")
    if bare["rss"] is None:
        print(f"peak memory needs GNU time at {GNU_TIME} (Debian package time)")
    print()
    header = (f"{'lines':>10}  {'log':>3}  {'median ms':>10}  {'min ms':>9}  "
              f"{'above bare ms':>13}  {'peak MB':>8}  {'time ratio':>10}  {'line ratio':>10}")
    print(header)
    print("-" * len(header))
    print(f"{'bare start':>10}  {'-':>3}  {bare['median'] * 1e3:10.2f}  {bare['min'] * 1e3:9.2f}  "
          f"{'':>13}  {megabytes(bare['rss'])}")
    for log in ("off", "on"):
        previous = None
        for r in (r for r in results if r["log"] == log):
            ratio = line_ratio = ""
            if previous:
                ratio = f"x{r['median'] / previous['median']:.2f}"
                line_ratio = f"x{r['lines'] / previous['lines']:.2f}"
            print(f"{r['lines']:>10,}  {log:>3}  {r['median'] * 1e3:10.2f}  {r['min'] * 1e3:9.2f}  "
                  f"{(r['median'] - bare['median']) * 1e3:13.2f}  {megabytes(r['rss'])}  "
                  f"{ratio:>10}  {line_ratio:>10}")
            previous = r
    for r in results:
        if r["log"] == "on":
            per_line = (r["median"] - next(x["median"] for x in results
                                           if x["lines"] == r["lines"] and x["log"] == "off"))
            print(f"log on, {r['lines']:,} lines: {r['log_lines']:,} log lines, "
                  f"{per_line / r['log_lines'] * 1e6:.2f} us per log line over logging off")


if __name__ == "__main__":
    main()
