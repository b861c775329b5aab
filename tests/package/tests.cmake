# A host project takes this build of vyclass as an installed package, as a subdirectory and through
# FetchContent, builds, and runs under Wine.
foreach(mode package subdirectory fetch)
  add_test(NAME consume_${mode}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/consume.sh ${mode} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
                   ${CMAKE_TOOLCHAIN_FILE})
  set_tests_properties(consume_${mode} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 900)
endforeach()

# A host that asks for an older Windows than the library needs is told so when it compiles.
add_test(NAME header_version_check
         COMMAND ${CMAKE_CXX_COMPILER} -fsyntax-only -x c++ -D_WIN32_WINNT=0x0501 -I${PROJECT_SOURCE_DIR}
                 ${PROJECT_SOURCE_DIR}/vyclass.h)
set_tests_properties(header_version_check PROPERTIES
                     PASS_REGULAR_EXPRESSION "vyclass needs _WIN32_WINNT 0x0601")
