"""Writes prog.vxs: a string directive of 10 MiB characters on one line, then a number
with 10 MiB leading zeros."""
N = 10 * 1024 * 1024
pattern = b"ABCDEFGHIJKLMNOPQRSTUVW\xe9"
body = (pattern * (N // len(pattern) + 1))[:N]
with open("prog.vxs", "wb") as f:
    f.write(b".novec\n")
    f.write(b'.s "' + body + b'"\n')
    f.write(b"\tlda $" + b"0" * N + b"1\n")
    f.write(b".rel +$10\n")
