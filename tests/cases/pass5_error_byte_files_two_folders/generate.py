import os

# HI_/../x and LO_/../x both reach ./x.
os.mkdir("HI_")
os.mkdir("LO_")
