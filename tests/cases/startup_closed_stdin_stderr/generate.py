import os

# An old o.rom of 1,000,000 bytes, far longer than the new one.
with open("o.rom", "wb") as f:
    f.write(b"#" * 1000000)
