# Hardening for everything built for Windows: ASLR with a relocation table to move the image by, and DEP.
# They are ld's defaults since binutils 2.36; said here so that another ld cannot drop them quietly (the
# check in tests/hardening reads them back from gromfpad.exe).
add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--enable-reloc-section)
