import os

# HI_d/full becomes the full device.
os.symlink('/dev', 'HI_d')
