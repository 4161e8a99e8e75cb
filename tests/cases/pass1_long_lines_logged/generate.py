"""Writes prog.vxs: a comment of 10 MiB, a label name of 1 MiB and a reference to it."""
N = 10 * 1024 * 1024
M = 1024 * 1024
comment = (b"\t\x00 \xff;:x" * (N // 8 + 1))[:N]
name = (b"label\xe9" * (M // 6 + 1))[:M]
with open("prog.vxs", "wb") as f:
    f.write(b".novec\n")
    f.write(b";" + comment + b"\n")
    f.write(name + b":\n")
    f.write(b"\tjmp /" + name.upper() + b"\n")
