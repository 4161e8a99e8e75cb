"""Writes prog.vxs: one million lines of comments, empty and short lines and nop
instructions, between a label on line 2 and a reference to it on the last line."""
kinds = {3: b"; c\n", 0: b"\n", 1: b"ab\n", 2: b"\tnop\n"}
lines = [b".novec\n", b"start:\n"]
lines += [kinds[n % 4] for n in range(3, 1000000)]
lines.append(b"\tjmp /start\n")
with open("prog.vxs", "wb") as f:
    f.write(b"".join(lines))
