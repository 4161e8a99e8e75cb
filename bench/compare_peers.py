#!/usr/bin/env python3
"""Benchmark of vxas against two assemblers of other processors, 64tass and dasm.

The same program is written for each: N instruction lines, half one-word (`nop`, `inx`), half
with a label operand (`lda`, `jmp`), and N/4 labels, each referred to at least once, from
before and after it. vxas gets `.org $2000` (and `.org $2000` again whenever the code nears
$f000, to stay clear of the vector block at $fffa); the 6502 peers start at $1000. At 200,000
lines the program no longer fits in 64 KiB: 64tass then assembles it for the 65816 in long mode
(`-x -X`, every operand forced to its 4-byte long form: `lda @l name`, `jml name`), and dasm,
which cannot go past 64 KiB, is left out.

Before it is timed, each output is compared with the image the generator expects (the text
memory file of vxas, the bytes of the peers) and each console is checked to be free of
warnings: a mismatch ends the script with status 1. Then each assembler of a row and vxas run
in turn (A B, B A, ...), the same number of times; the table shows the medians of the whole
process's wall time, the median of the paired ratios vxas / peer and the peak memory of one
more run (ru_maxrss of the child, read by GNU time). vxas alone at 1,000,000 lines, log off
and on, and three floors close the table: a bare process (`true`), vxas without arguments,
and `cat` of the 20,000-line source. Missing peers are installed with apt-get; where that
fails, vxas runs alone.

    python3 bench/compare_peers.py                  # the full table, about a minute
    python3 bench/compare_peers.py --smoke          # every check once, a few seconds
"""

import argparse
import os
import pathlib
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

from benchlib import GNU_TIME, add_common_arguments, in_turn, paired_ratio, peak_memory

PEER_SIZES = (20_000, 200_000)
VXAS_ALONE_SIZE = 1_000_000
RUNS = {20_000: 21, 200_000: 11, VXAS_ALONE_SIZE: 5, "floor": 41}

VXAS_ORIGIN = 0x2000
VXAS_MOVE_BACK_AT = 0xF000
VXAS_OPCODES = {"nop": 0x00, "inx": 0x31, "lda": 0x01, "jmp": 0x3B}
# The vector block at $fffa-$ffff when no directive sets a vector: software interrupt,
# interrupt 1 and 2 at the default origin, two fixed words, the reset vector at the origin.
VXAS_VECTORS = (VXAS_ORIGIN, VXAS_ORIGIN, VXAS_ORIGIN, 0x41FF, 0x0100, VXAS_ORIGIN)

MOS_ORIGIN = 0x1000
# Opcode and operand bytes: 6502 absolute forms, 65816 long forms.
MOS_ABSOLUTE = {"nop": (0xEA, 0), "inx": (0xE8, 0), "lda": (0xAD, 2), "jmp": (0x4C, 2)}
MOS_LONG = {"nop": (0xEA, 0), "inx": (0xE8, 0), "lda": (0xAF, 3), "jmp": (0x5C, 3)}
MOS_LONG_SYNTAX = {"lda": "lda @l", "jmp": "jml"}


def program(lines, seed=1):
    """The program as a list of (mnemonic, label number or None) and ("label", number)."""
    rng = random.Random(seed)
    labels = lines // 4
    referring = lines // 2
    targets = list(range(labels)) + [rng.randrange(labels) for _ in range(referring - labels)]
    rng.shuffle(targets)
    code = ([(rng.choice(("lda", "jmp")), t) for t in targets] +
            [(rng.choice(("nop", "inx")), None) for _ in range(lines - referring)])
    rng.shuffle(code)
    label_before = set(rng.sample(range(lines), labels))
    items = []
    next_label = 0
    for i, instruction in enumerate(code):
        if i in label_before:
            items.append(("label", next_label))
            next_label += 1
        items.append(instruction)
    return items


def vxas_lines(items):
    """Each line of the vxas source with its address, mnemonic and label number."""
    address = VXAS_ORIGIN
    yield ".org $2000\n", None, None, None
    for mnemonic, n in items:
        if address > VXAS_MOVE_BACK_AT:
            yield ".org $2000\n", None, None, None
            address = VXAS_ORIGIN
        if mnemonic == "label":
            yield f"Label{n}:\n", address, mnemonic, n
        elif n is None:
            yield f"\t{mnemonic}\n", address, mnemonic, n
            address += 1
        else:
            yield f"\t{mnemonic} /Label{n}\n", address, mnemonic, n
            address += 2


def vxas_source(items):
    """The vxas source, the text memory file it must give and the number of warnings: one
    for each move of the origin back to $2000."""
    lines = list(vxas_lines(items))
    labels = [address for _, address, mnemonic, _ in lines if mnemonic == "label"]
    # Opcodes are stored in source order, a later one over an earlier at the same address;
    # the label operands are filled in after, the last reference first, so that where
    # references of two rounds through the same addresses meet, the earlier one stays.
    image = [0] * 0x10000
    references = []
    for _, address, mnemonic, n in lines:
        if mnemonic in VXAS_OPCODES:
            image[address] = VXAS_OPCODES[mnemonic]
            if n is not None:
                references.append((address + 1, labels[n]))
    for address, value in reversed(references):
        image[address] = value
    image[0xFFFA:] = VXAS_VECTORS
    memory_file = "".join(f"M{a:04x}={image[a]:04x}\n" for a in range(VXAS_ORIGIN, 0x10000))
    moves_back = sum(1 for line, *_ in lines if line.startswith(".org")) - 1
    return "".join(line for line, *_ in lines), memory_file.encode("ascii"), moves_back


def mos_source(items, header, long):
    """A 6502 source (65816 in long mode) after `header`, and the bytes it assembles to."""
    forms = MOS_LONG if long else MOS_ABSOLUTE
    addresses = []
    address = MOS_ORIGIN
    for mnemonic, n in items:
        if mnemonic == "label":
            addresses.append(address)
        else:
            address += 1 + forms[mnemonic][1]
    text = [header]
    code = bytearray()
    for mnemonic, n in items:
        if mnemonic == "label":
            text.append(f"Label{n}:\n")
            continue
        opcode, size = forms[mnemonic]
        code.append(opcode)
        if n is None:
            text.append(f"\t{mnemonic}\n")
        else:
            text.append(f"\t{MOS_LONG_SYNTAX[mnemonic] if long else mnemonic} Label{n}\n")
            code += addresses[n].to_bytes(size, "little")
    return "".join(text), bytes(code)


def write(path, text):
    path.write_text(text, encoding="ascii")
    return path


def peers_for(lines):
    """The peers at a size: (name, source header, long mode, argv of source and output);
    a peer that cannot take the size has no header."""
    if lines * 2 + MOS_ORIGIN <= 0x10000:  # half the instructions take 1 byte, half 3
        return [("64tass", "\t*= $1000\n", False, lambda s, o: ["64tass", s, "-o", o]),
                ("dasm", "\tprocessor 6502\n\torg $1000\n", False,
                 lambda s, o: ["dasm", s, f"-o{o}"])]
    # The code runs on across bank boundaries, which 64tass would warn of at each.
    return [("64tass -x -X", "\t*= $1000\n", True,
             lambda s, o: ["64tass", "-x", "-X", "-Wno-wrap-pc", s, "-o", o]),
            ("dasm", None, None, None)]


def ensure_installed():
    """Installs what is missing of 64tass, dasm and GNU time; gives a sentence on what failed,
    or None."""
    missing = [p for p, present in (("64tass", shutil.which("64tass")),
                                    ("dasm", shutil.which("dasm")),
                                    ("time", pathlib.Path(GNU_TIME).exists())) if not present]
    if not missing:
        return None
    print(f"installing {' '.join(missing)} with apt-get", file=sys.stderr)
    try:
        for argv in (["apt-get", "update", "-q"],
                     ["apt-get", "install", "-y", "-q", "--no-install-recommends"] + missing):
            done = subprocess.run(argv, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                                  env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
            if done.returncode != 0:
                return (f"`{' '.join(argv)}` failed: "
                        f"{(done.stderr.strip().splitlines() or ['?'])[-1]}")
    except OSError as e:
        return f"apt-get could not run: {e}"
    return None


def version(argv):
    done = subprocess.run(argv, capture_output=True, text=True)
    return (done.stdout + done.stderr).strip().splitlines()[0]


def check(argv, cwd, output, expected, what, warnings=None):
    """Runs once and compares the output file and the console (for vxas, the count of
    `warnings`; a peer must leave stderr empty); exits on a mismatch."""
    done = subprocess.run(argv, cwd=cwd, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)
    problems = []
    if done.returncode != 0:
        problems.append(f"status {done.returncode}")
    if warnings is None and done.stderr:
        problems.append("messages on stderr: " + done.stderr.strip().splitlines()[0])
    if warnings is not None and f"with {warnings} warnings." not in done.stdout:
        problems.append(f"not {warnings} warnings on the console")
    actual = output.read_bytes() if output.exists() else b""
    if actual != expected:
        at = next((i for i, (a, b) in enumerate(zip(actual, expected)) if a != b),
                  min(len(actual), len(expected)))
        problems.append(f"output differs from the expected image at byte {at} "
                        f"({len(actual)} bytes, {len(expected)} expected)")
    if problems:
        sys.exit(f"{what}: {'; '.join(problems)}\n  command: {' '.join(argv)} in {cwd}"
                 " (--workdir keeps the files)")
    output.unlink()


def peer_rows(vxas, lines, src, work, runs):
    """Rows of vxas against each peer at a size (vxas alone if no peer is there); the vxas
    source is written to `src`."""
    case = f"{lines:,} lines, log off"
    items = program(lines)
    text, memory_file, warnings = vxas_source(items)
    vxas_argv = [vxas, str(write(src, text)), "out.rom", "rom"]
    check(vxas_argv, work, work / "out.rom", memory_file, f"vxas at {lines:,} lines", warnings)
    rows = []
    timed = False
    for name, header, long, argv_of in peers_for(lines):
        if header is None:
            rows.append((case, "", "", name, "cannot (64 KiB at most)", "", "", ""))
            continue
        peer_src = work / f"peers_{lines}_{name.split()[0]}.s"
        peer_argv = argv_of(str(peer_src), "out.bin")
        if not shutil.which(peer_argv[0]):
            rows.append((case, "", "", name, "not installed", "", "", ""))
            continue
        text, image = mos_source(items, header, long)
        write(peer_src, text)
        expected = MOS_ORIGIN.to_bytes(3 if long else 2, "little") + image
        check(peer_argv, work, work / "out.bin", expected, f"{name} at {lines:,} lines")
        mine, theirs = in_turn([(vxas_argv, work, 0), (peer_argv, work, 0)], runs)
        rows.append((case, runs, ms(statistics.median(mine)), name,
                     ms(statistics.median(theirs)), f"{paired_ratio(mine, theirs):.2f}",
                     mb(peak_memory(vxas_argv, work)), mb(peak_memory(peer_argv, work))))
        timed = True
    if not timed:
        (mine,) = in_turn([(vxas_argv, work, 0)], runs)
        rows.insert(0, (case, runs, ms(statistics.median(mine)), "", "", "",
                        mb(peak_memory(vxas_argv, work)), ""))
    return rows


def vxas_alone_rows(vxas, lines, work, runs):
    """Rows of vxas alone at a size, log off and on."""
    text, memory_file, warnings = vxas_source(program(lines))
    src = write(work / f"peers_{lines}.vxs", text)
    alone = [[vxas, str(src), "out.rom", "rom"],
             [vxas, str(src), "out.rom", "rom", "log", "nowarn"]]
    # With nowarn the origin warnings are neither shown nor counted.
    for argv, count in zip(alone, (warnings, 0)):
        check(argv, work, work / "out.rom", memory_file, f"vxas at {lines:,} lines", count)
    times = in_turn([(argv, work, 0) for argv in alone], runs)
    return [(f"{lines:,} lines, log {log}", runs, ms(statistics.median(t)), "", "", "",
             mb(peak_memory(argv, work)), "")
            for log, argv, t in zip(("off", "on"), alone, times)]


def floor_rows(vxas, source, work, runs):
    """Rows of a bare process, vxas without arguments and reading a source."""
    floors = [("floor: `true`", ["true"], 0),
              ("floor: `vxas` without arguments", [vxas], 1),
              ("floor: `cat` of the 20,000-line source", ["cat", str(source)], 0)]
    times = in_turn([(argv, work, status) for _, argv, status in floors], runs)
    return [(case, runs, ms(statistics.median(t)), "", "", "", mb(peak_memory(argv, work)), "")
            for (case, argv, _), t in zip(floors, times)]


def ms(seconds):
    return f"{seconds * 1e3:.1f}"


def mb(rss):
    return f"{rss / 2**20:.1f}" if rss is not None else "n/a"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    add_common_arguments(parser)
    parser.add_argument("--smoke", action="store_true",
                        help="check every output, run every row once, skip 1,000,000 lines")
    parser.add_argument("--runs", type=int, help="runs per program and row (default: 21 at "
                        "20,000 lines, 11 at 200,000, 5 at 1,000,000, 41 for the floors)")
    opts = parser.parse_args()

    vxas = pathlib.Path(opts.vxas).resolve()
    if not vxas.is_file():
        sys.exit(f"no assembler at {vxas}")
    vxas = str(vxas)
    runs = dict(RUNS)
    if opts.runs or opts.smoke:
        runs = {k: 1 if opts.smoke else opts.runs for k in runs}
    install_failure = ensure_installed()
    if install_failure:
        print(f"{install_failure}; what is missing is left out", file=sys.stderr)

    rows = []
    with tempfile.TemporaryDirectory(prefix="vxas_peers.") as tmp:
        work = pathlib.Path(opts.workdir or tmp).resolve()
        work.mkdir(parents=True, exist_ok=True)
        sources = {}
        for lines in PEER_SIZES:
            print(f"{lines:,} lines", file=sys.stderr)
            sources[lines] = src = work / f"peers_{lines}.vxs"
            rows += peer_rows(vxas, lines, src, work, runs[lines])
        if not opts.smoke:
            print(f"{VXAS_ALONE_SIZE:,} lines", file=sys.stderr)
            rows += vxas_alone_rows(vxas, VXAS_ALONE_SIZE, work, runs[VXAS_ALONE_SIZE])
        print("floors", file=sys.stderr)
        rows += floor_rows(vxas, sources[PEER_SIZES[0]], work, runs["floor"])

    print(f"vxas: {vxas}")
    found = [version(argv) for argv in (["64tass", "--version"], ["dasm"])
             if shutil.which(argv[0])]
    print(f"peers: {'; '.join(found) or 'none'}" +
          (f" ({install_failure})" if install_failure else ""))
    print("lines: instruction lines, half with a label operand, and a quarter as many labels; "
          "ms: median of whole-process wall time, the programs of a row run in turn; "
          "vxas / peer: median of the paired ratios; peak: ru_maxrss of one run")
    print()
    print("| case | runs | ms | peer | peer ms | vxas / peer | peak MB | peer peak MB |")
    print("|---|---|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(str(cell) for cell in row) + " |")


if __name__ == "__main__":
    main()
