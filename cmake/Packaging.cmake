# The Debian package, made by scripts/package.sh with CPack: the libraries it needs
# are worked out by dpkg-shlibdeps; NSIS compiles the scripts and wine tries the
# installers, so they are recommended and suggested rather than required.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quarix developers")
set(CPACK_PACKAGE_CONTACT "Quarix developers <quarix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write NSIS installer scripts and compile them")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Quarix turns a short form (application name, version, publisher, web site, graphics\n"
       "theme, installation path, license) and a list of files into a complete NSIS Modern UI\n"
       "installer script, and compiles it with makensis. quarix-cli does the same from a\n"
       "shell, for build machines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS nsis)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine)
include(CPack)
