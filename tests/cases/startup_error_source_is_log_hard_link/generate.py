import os

# prog.vxs and asm.log are two names of one file.
with open("asm.log", "w") as f:
    f.write("\tnop\n")
os.link("asm.log", "prog.vxs")
