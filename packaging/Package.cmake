# `cpack -G DEB` in the build folder: a Debian package of everything
# installed, its dependencies computed by dpkg-shlibdeps from the programs.
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Morvane developers")
set(CPACK_PACKAGE_CONTACT "The Morvane developers <morvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser of the icons of Windows programs and libraries")
set(CPACK_PACKAGE_DESCRIPTION
    "Morvane shows every icon the executables and libraries of a Wine prefix\n\
carry, previews one large and saves it as a PNG or an ICO file. Its\n\
command-line companion morvane-icons counts, lists and extracts icons, makes\n\
file-manager thumbnails of executables and menu entries that start a\n\
Windows program with Wine under its own icon.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load by name rather than link: the FontAwesome glyphs
# and the icon theme the window draws with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-font-awesome, adwaita-icon-theme, wine")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/morvane/morvane")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's policy wants a copyright file and a compressed changelog.
include(GNUInstallDirs)
set(docs ${CMAKE_CURRENT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${docs})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/copyright ${docs}/copyright COPYONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/changelog.in ${docs}/changelog @ONLY)
add_custom_command(OUTPUT ${docs}/changelog.gz COMMAND gzip -9nkf ${docs}/changelog
                   DEPENDS ${docs}/changelog)
add_custom_target(package_docs ALL DEPENDS ${docs}/changelog.gz)
install(FILES ${docs}/copyright ${docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvane)
include(CPack)
