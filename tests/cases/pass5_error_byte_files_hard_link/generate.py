import os

# LO_x is a second name of HI_x.
os.link("HI_x", "LO_x")
