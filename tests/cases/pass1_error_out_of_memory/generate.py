# A label line of 60 MiB: it is read whole, but there is no room left for the label's name.
with open("prog.vxs", "wb") as f:
    f.write(b"L" + b"x" * (60 * 1024 * 1024) + b":\n\tnop\n")
