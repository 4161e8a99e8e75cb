import os

# HI_x is the log this run creates, LO_x is the source.
os.symlink("asm.log", "HI_x")
os.symlink("p.vxs", "LO_x")
