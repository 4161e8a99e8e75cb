import os

# LO_x is a link to HI_x, which does not exist before the run.
os.symlink("HI_x", "LO_x")
