# What `cmake --install build --prefix P` puts in P: the two shared libraries, the pellam command,
# include/pellam.h (the one declaration of every export, from which the command's export table
# takes its signatures) and pellam.pc. RUNPATHs relative to $ORIGIN keep every prefix working.
include(GNUInstallDirs)

# The installed library folder seen from the installed program's folder, and the prefix seen from
# the pkg-config folder.
file(RELATIVE_PATH PELLAM_LIBDIR_FROM_BINDIR /p/${CMAKE_INSTALL_BINDIR} /p/${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH PELLAM_PC_TO_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" PELLAM_PC_TO_PREFIX "${PELLAM_PC_TO_PREFIX}")

set_target_properties(pellam pellam-platform PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(pellam_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${PELLAM_LIBDIR_FROM_BINDIR}")
# An installed pellam finds libpellam.so there when it is not beside the program.
target_compile_definitions(pellam_host PRIVATE PELLAM_LIBDIR_FROM_BINDIR="${PELLAM_LIBDIR_FROM_BINDIR}")

install(TARGETS pellam pellam-platform LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS pellam_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/pellam.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
configure_file(${CMAKE_SOURCE_DIR}/cmake/pellam.pc.in ${CMAKE_BINARY_DIR}/pellam.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/pellam.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
