# Where `cmake --install` puts Quillmoss, as a Debian user looks for it: the programs in
# bin/, the add-in module with the platform libraries it loads (which no one else links)
# in a private folder under lib/, man pages under share/man, the bash completion where
# bash-completion finds it. Everything is found relative to where it was installed.
include(GNUInstallDirs)

set(QUILLMOSS_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quillmoss)
set(QUILLMOSS_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillmoss)
# The private folder as the installed programs reach it from their own folder.
file(RELATIVE_PATH QUILLMOSS_PRIVATE_LIBDIR_FROM_BINDIR
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/quillmoss)

# A program of bin/, which finds the private libraries relative to itself.
function(quillmoss_install_program target)
    set_target_properties(${target} PROPERTIES
        INSTALL_RPATH "$ORIGIN/${QUILLMOSS_PRIVATE_LIBDIR_FROM_BINDIR}")
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# A library or module of the private folder, which finds its neighbours beside itself.
function(quillmoss_install_private_library target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} LIBRARY DESTINATION ${QUILLMOSS_INSTALL_PRIVATE_LIBDIR})
endfunction()

# quillmoss_add_manual_page(<program> <generator> [<argument>...])
#
# Runs <generator> with the arguments, then the section, the source line and the output
# file, at build time, and installs the page it writes, compressed, as <program>(1).
function(quillmoss_add_manual_page program generator)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
    add_custom_command(OUTPUT ${page} ${page}.gz
        COMMAND ${generator} ${ARGN} 1 "Quillmoss ${PROJECT_VERSION}" ${page}
        COMMAND gzip -9 -n -f -k ${page}
        DEPENDS ${generator}
        COMMENT "Writing the man page ${program}(1)")
    add_custom_target(${program}_manual_page ALL DEPENDS ${page} ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
