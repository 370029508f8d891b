# The Debian package, made by `cpack -G DEB` in a build folder (scripts/check-package
# builds, checks, installs and removes it). Its dependencies are read from the binaries
# by dpkg-shlibdeps; the fonts the dialogs draw with are opened by path, not linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoss)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillmoss developers")
set(CPACK_PACKAGE_CONTACT "The Quillmoss developers <quillmoss@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "cyclomatic complexity and flow graph of C and C++ functions")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/package/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CPACK_PACKAGING_INSTALL_PREFIX}/${QUILLMOSS_INSTALL_PRIVATE_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS graphviz)
# Folders of the file system that other packages own keep their own permissions.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The Debian changelog and copyright file, which every package carries in its doc folder.
set(quillmoss_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${quillmoss_changelog}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/package/changelog > ${quillmoss_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/package/changelog
    COMMENT "Compressing the package's changelog")
add_custom_target(quillmoss_changelog ALL DEPENDS ${quillmoss_changelog})
install(FILES ${quillmoss_changelog} ${PROJECT_SOURCE_DIR}/package/copyright
    DESTINATION ${QUILLMOSS_INSTALL_DOCDIR})
# What lintian is told to accept, each with its reason (README, Installing).
install(FILES ${PROJECT_SOURCE_DIR}/package/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME quillmoss)

include(CPack)
