import os

# HI_d/full and LO_d/full both become the full device.
os.symlink('/dev', 'HI_d')
os.symlink('/dev', 'LO_d')
