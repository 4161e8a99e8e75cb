import os

# LO_d/full becomes the full device.
os.symlink('/dev', 'LO_d')
