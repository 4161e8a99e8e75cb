# Twelve words of 120,000 bytes: the process starts under the limit, and a copy of all its
# arguments would not fit.
args = [b"p.vxs", b"y", b"rom", b"log"] + [b"b" * 120_000] * 12
