#!/usr/bin/env python3
"""Benchmark of vxas against three assemblers of the 6502, 64tass, dasm and acme.

The same program is written for each: N instruction lines, half one-word (`nop`, `inx`), half
with a label operand (`lda`, `jmp`), and N/4 labels, each referred to at least once, from
before and after it. The peers assemble it for the plain 6502 (absolute operands: 3 bytes for
`lda` and `jmp`, 1 for `nop` and `inx`).

Every assembler does the same work at each size: all N lines into one 64 KiB address space,
the origin moved back whenever the code nears the top, later code overwriting earlier. vxas
starts at `.org $2000` and gets `.org $2000` again whenever the code passes $f000 (clear of
the vector block at $fffa); each peer starts at $1000 and gets its origin directive again
whenever the code passes $f000 (`*= $1000` for 64tass, `org $1000` for dasm, `*= $1000,
overlay` for acme, where `overlay` says that the overwriting is meant). At 20,000 lines the
program fits once in each; at 200,000 lines vxas moves its origin back 5 times and the peers
6 times. Labels are never redefined, so every reference resolves in every round.

Before it is timed, each output is compared byte for byte with what the generator expects and
each console is checked to be free of warnings (vxas gives one for each move of the origin, and
exactly that many are expected): a mismatch ends the script with status 1. vxas writes the text
memory file of its final image, vectors included. 64tass writes the final image from $1000 up
(each byte the one written last at its address) after a 2-byte load address; acme writes the
same image, plain. dasm, given `-f2`, writes one record for each origin directive, in source
order: the origin and the length (2 bytes each, low byte first), then that round's bytes, so
its output holds every round, the overwritten ones too.

Then each peer of a row and vxas run in turn (A B, B A, ...), the same number of times; the
table shows the medians of the whole process's wall time, the median of the paired ratios
vxas / peer, the bound that ratio must keep (at most 0.5 of 64tass and 0.6 of dasm at 20,000
lines, 0.3 of 64tass at 200,000 lines) and whether it does (not judged on a single run), and
the peak memory of one more run (ru_maxrss of the child, read by GNU time). vxas alone at
1,000,000 lines, log off and on, and three floors close the table: a bare process (`true`),
vxas without arguments, and `cat` of the 20,000-line source. Missing peers are installed with
apt-get; where that fails, vxas runs alone or against the peers that are there.

    python3 bench/compare_peers.py                  # the full table, about two minutes
    python3 bench/compare_peers.py --smoke          # every check once, a few seconds
"""

import argparse
import collections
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
MOS_MOVE_BACK_AT = 0xF000
# Opcode and operand bytes of the 6502 absolute forms.
MOS_FORMS = {"nop": (0xEA, 0), "inx": (0xE8, 0), "lda": (0xAD, 2), "jmp": (0x4C, 2)}

# The most vxas may take of a peer's time (median of the paired ratios), by size and peer.
BOUNDS = {(20_000, "64tass"): 0.5, (20_000, "dasm"): 0.6, (200_000, "64tass"): 0.3}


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


def mos_rounds(items):
    """The program cut into rounds, each assembled from MOS_ORIGIN on, a new one whenever the
    code passes MOS_MOVE_BACK_AT; and the address of each label."""
    rounds = [[]]
    labels = []
    address = MOS_ORIGIN
    for mnemonic, n in items:
        if address > MOS_MOVE_BACK_AT:
            rounds.append([])
            address = MOS_ORIGIN
        rounds[-1].append((mnemonic, n))
        if mnemonic == "label":
            labels.append(address)
        else:
            address += 1 + MOS_FORMS[mnemonic][1]
    return rounds, labels


def mos_code(items, labels):
    """The bytes one round assembles to."""
    code = bytearray()
    for mnemonic, n in items:
        if mnemonic != "label":
            opcode, size = MOS_FORMS[mnemonic]
            code.append(opcode)
            if n is not None:
                code += labels[n].to_bytes(size, "little")
    return bytes(code)


def mos_line(mnemonic, n):
    if mnemonic == "label":
        return f"Label{n}:\n"
    return f"\t{mnemonic}\n" if n is None else f"\t{mnemonic} Label{n}\n"


def mos_text(rounds, peer):
    """The peer's source: its header, then each round after the peer's origin directive."""
    return peer.header + "".join(peer.origin + "".join(mos_line(*item) for item in items)
                                 for items in rounds)


def overlay(codes):
    """The final image from MOS_ORIGIN up: each round's bytes over those of the rounds before."""
    image = bytearray(max(map(len, codes)))
    for code in codes:
        image[:len(code)] = code
    return bytes(image)


def load_address_and_overlay(codes):
    return MOS_ORIGIN.to_bytes(2, "little") + overlay(codes)


def origin_records(codes):
    """dasm's -f2 output: for each origin directive in turn, the origin, the length and the
    bytes of its round."""
    return b"".join(MOS_ORIGIN.to_bytes(2, "little") + len(code).to_bytes(2, "little") + code
                    for code in codes)


def write(path, text):
    path.write_text(text, encoding="ascii")
    return path


# header: the lines before the first origin; origin: the directive that starts each round;
# argv: of the source and the output; expected: the output file from the bytes of each round.
Peer = collections.namedtuple("Peer", "name header origin argv expected version")
PEERS = (
    Peer("64tass", "", "\t*= $1000\n", lambda s, o: ["64tass", s, "-o", o],
         load_address_and_overlay, ["64tass", "--version"]),
    Peer("dasm", "\tprocessor 6502\n", "\torg $1000\n",
         lambda s, o: ["dasm", s, f"-o{o}", "-f2"], origin_records, ["dasm"]),
    Peer("acme", "", "\t*= $1000, overlay\n", lambda s, o: ["acme", "-f", "plain", "-o", o, s],
         overlay, ["acme", "--version"]),
)


def ensure_installed():
    """Installs what is missing of the peers and GNU time, each package on its own so that one
    that fails keeps out no other; gives a sentence on what failed, or None."""
    missing = [peer.name for peer in PEERS if not shutil.which(peer.name)]
    if not pathlib.Path(GNU_TIME).exists():
        missing.append("time")
    if not missing:
        return None
    print(f"installing {' '.join(missing)} with apt-get", file=sys.stderr)
    failures = [apt_get(["update", "-q"])]
    if failures[0] is None:
        failures = [apt_get(["install", "-y", "-q", "--no-install-recommends", package])
                    for package in missing]
    return "; ".join(failure for failure in failures if failure) or None


def apt_get(arguments):
    """Runs apt-get; gives a sentence on its failure, or None."""
    argv = ["apt-get"] + arguments
    try:
        done = subprocess.run(argv, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                              env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    except OSError as e:
        return f"apt-get could not run: {e}"
    if done.returncode != 0:
        return f"`{' '.join(argv)}` failed: {(done.stderr.strip().splitlines() or ['?'])[-1]}"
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


def row(case, runs="", mine="", peer="", theirs="", ratio="", bound="", peak="",
        peer_peak=""):
    return (case, runs, mine, peer, theirs, ratio, bound, peak, peer_peak)


def bound_cell(lines, name, ratio, runs):
    """The bound of vxas / peer at a size and whether `ratio` keeps it."""
    bound = BOUNDS.get((lines, name))
    if bound is None:
        return ""
    verdict = "not judged on one run" if runs < 2 else "holds" if ratio <= bound else "FAILS"
    return f"at most {bound:.2f}: {verdict}"


def peer_rows(vxas, lines, src, work, runs):
    """Rows of vxas against each peer at a size (vxas alone if no peer is there); the vxas
    source is written to `src`."""
    case = f"{lines:,} lines, log off"
    items = program(lines)
    text, memory_file, warnings = vxas_source(items)
    vxas_argv = [vxas, str(write(src, text)), "out.rom", "rom"]
    check(vxas_argv, work, work / "out.rom", memory_file, f"vxas at {lines:,} lines", warnings)
    rounds, labels = mos_rounds(items)
    codes = [mos_code(part, labels) for part in rounds]
    rows = []
    present = [peer for peer in PEERS if shutil.which(peer.name)]
    for peer in PEERS:
        if peer in present:
            peer_argv = checked_peer(peer, lines, rounds, codes, work)
            rows.append(pair_row(case, lines, runs, work, vxas_argv, peer.name, peer_argv))
        else:
            rows.append(row(case, peer=peer.name, theirs="not installed"))
    if not present:
        (mine,) = in_turn([(vxas_argv, work, 0)], runs)
        rows.insert(0, row(case, runs, ms(statistics.median(mine)),
                           peak=mb(peak_memory(vxas_argv, work))))
    return rows


def checked_peer(peer, lines, rounds, codes, work):
    """Writes the peer's source of `rounds`, checks one run against the output that `codes`
    give and returns the peer's argv."""
    source = write(work / f"peers_{lines}_{peer.name}.s", mos_text(rounds, peer))
    argv = peer.argv(str(source), "out.bin")
    check(argv, work, work / "out.bin", peer.expected(codes), f"{peer.name} at {lines:,} lines")
    return argv


def pair_row(case, lines, runs, work, vxas_argv, name, peer_argv):
    """The row of vxas and one peer, run in turn."""
    mine, theirs = in_turn([(vxas_argv, work, 0), (peer_argv, work, 0)], runs)
    ratio = paired_ratio(mine, theirs)
    return row(case, runs, ms(statistics.median(mine)), name, ms(statistics.median(theirs)),
               f"{ratio:.2f}", bound_cell(lines, name, ratio, runs),
               mb(peak_memory(vxas_argv, work)), mb(peak_memory(peer_argv, work)))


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
    return [row(f"{lines:,} lines, log {log}", runs, ms(statistics.median(t)),
                peak=mb(peak_memory(argv, work)))
            for log, argv, t in zip(("off", "on"), alone, times)]


def floor_rows(vxas, source, work, runs):
    """Rows of a bare process, vxas without arguments and reading a source."""
    floors = [("floor: `true`", ["true"], 0),
              ("floor: `vxas` without arguments", [vxas], 1),
              ("floor: `cat` of the 20,000-line source", ["cat", str(source)], 0)]
    times = in_turn([(argv, work, status) for _, argv, status in floors], runs)
    return [row(case, runs, ms(statistics.median(t)), peak=mb(peak_memory(argv, work)))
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

    print_table(vxas, rows, install_failure)


def print_table(vxas, rows, install_failure):
    print(f"vxas: {vxas}")
    found = [version(peer.version) for peer in PEERS if shutil.which(peer.name)]
    print(f"peers: {'; '.join(found) or 'none'}" +
          (f" ({install_failure})" if install_failure else ""))
    print("lines: instruction lines, half with a label operand, and a quarter as many labels; "
          "each assembler moves its origin back whenever its code passes $f000, so it assembles "
          "every line into 64 KiB, later code over earlier; "
          "ms: median of whole-process wall time, the programs of a row run in turn; "
          "vxas / peer: median of the paired ratios, bound: the most it may be; "
          "peak: ru_maxrss of one run")
    print()
    print("| case | runs | ms | peer | peer ms | vxas / peer | bound | peak MB | peer peak MB |")
    print("|---|---|---|---|---|---|---|---|---|")
    for cells in rows:
        print("| " + " | ".join(str(cell) for cell in cells) + " |")

if __name__ == "__main__":
    main()
