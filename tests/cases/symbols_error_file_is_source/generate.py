import os

# src.sym and p.vxs are two names of one file.
os.link("p.vxs", "src.sym")
