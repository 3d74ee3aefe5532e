# The Debian package (cpack -G DEB in the build tree; scripts/stages/package.sh builds and checks
# it). Its files are those of Install.cmake; the libraries it depends on are found by
# dpkg-shlibdeps from the program itself.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallywick)
set(CPACK_PACKAGE_VENDOR "TALLYWICK developers")
set(CPACK_PACKAGE_CONTACT "TALLYWICK developers <tallywick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "invoicing for a small shop")
# The lines of the long description, each under 80 characters as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
    "TALLYWICK keeps a shop's customer accounts and product catalogue in plain\n"
    "text files. Invoices are composed one at a time through a chain of short\n"
    "prompts, shown as the page they will print, printed and posted to an invoice\n"
    "database that numbers them. A report lists every posted invoice, customer by\n"
    "customer.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The page fonts: the page asks for "ttype", which no system has, and Qt falls back to these by
# family (the same two that scripts/setup-deps.sh --run installs). dpkg-shlibdeps adds the
# libraries.
# libcups is loaded only when a job goes to a printer (platform/qt/QtCups.h), so
# dpkg-shlibdeps cannot see it and it is named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation2, libcups2 (>= 2.4.2)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Directories 0755 and files owned by root, whatever the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# Reproducible: every file of the package carries at most the time SOURCE_DATE_EPOCH gives
# (scripts/package.sh and the test command set it to the last commit's time), and cpack takes it
# for the archives' own entries too. Two builds of one commit give the same .deb.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ClampFileTimes.cmake)
include(CPack)
