import os

# p.vxs points at the log, which does not exist before the run.
os.symlink("asm.log", "p.vxs")
