import os

# LO_x is a link to HI_x.
os.symlink("HI_x", "LO_x")
