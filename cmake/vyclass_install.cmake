# Install rules and the CMake package: find_package(vyclass) gives the imported target vyclass::vyclass.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VY_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/vyclass)
set(VY_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/vyclass)
set(VY_INSTALL_LANGDIR ${CMAKE_INSTALL_DATADIR}/vyclass/lang)
set(VY_INSTALL_MANIFESTDIR ${CMAKE_INSTALL_DATADIR}/vyclass)

install(TARGETS vyclass EXPORT vyclassTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT vyclassTargets NAMESPACE vyclass:: DESTINATION ${VY_INSTALL_CMAKEDIR})

# The public headers are exactly those the umbrella header includes: internal ones stay out.
file(STRINGS ${PROJECT_SOURCE_DIR}/vyclass.h vy_umbrella_lines REGEX "^#include \"")
foreach(line ${vy_umbrella_lines})
  string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
  get_filename_component(header_dir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${VY_INSTALL_INCLUDEDIR}/${header_dir})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/vyclass.h ${PROJECT_BINARY_DIR}/include/vyclass_version.h
  DESTINATION ${VY_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/lang/ DESTINATION ${VY_INSTALL_LANGDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/vyclass.manifest ${PROJECT_SOURCE_DIR}/resources/vyclass_manifest.rc
  DESTINATION ${VY_INSTALL_MANIFESTDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vyclass OPTIONAL)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vyclassConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vyclassConfig.cmake
  INSTALL_DESTINATION ${VY_INSTALL_CMAKEDIR}
  PATH_VARS VY_INSTALL_LANGDIR VY_INSTALL_MANIFESTDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vyclassConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vyclassConfig.cmake ${PROJECT_BINARY_DIR}/vyclassConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/vyclass_manifest.cmake DESTINATION ${VY_INSTALL_CMAKEDIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/vyclass.pc.in ${PROJECT_BINARY_DIR}/vyclass.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vyclass.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
