# The Debian package (make deb): CPack's DEB generator over the install rules, configured with
# DAT2TDT_DEBIAN=ON and the prefix /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dat2tdt)
set(CPACK_PACKAGE_VENDOR "the dat2tdt authors")
set(CPACK_PACKAGE_CONTACT "the dat2tdt authors <dat2tdt@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pick a printer from drucker.dat, write it as drucker.tdt")
# The extended description under the synopsis above (CPack indents its lines).
set(CPACK_PACKAGE_DESCRIPTION
    "dat2tdt reads the printer definitions of a binary collection (drucker.dat),
shows their names in a list on the terminal and writes the chosen printer's
control sequences as the plain-text driver file drucker.tdt. A command line for
scripts lists the collection, selects a printer by number or name, and turns a
collection into editable text and back.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/")
include(CPack)
