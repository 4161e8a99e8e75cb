import os

# LO_x is the source under another name; HI_x does not exist.
os.symlink("p.vxs", "LO_x")
