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
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Directories 0755 and files owned by root, whatever the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)
