# A host project takes this build of vyclass as an installed package, as a subdirectory and through
# FetchContent, builds, and runs under Wine.
foreach(mode package subdirectory fetch)
  add_test(NAME consume_${mode}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/consume.sh ${mode} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
                   ${CMAKE_TOOLCHAIN_FILE} ${CMAKE_CXX_COMPILER} ${CMAKE_OBJDUMP})
  # Each builds the library again: kept apart from the input tests, whose key timing a loaded machine
  # would stretch.
  set_tests_properties(consume_${mode} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 900
                       RESOURCE_LOCK vy_desktop_input)
endforeach()

# A host that asks for an older Windows than the library needs is told so when it compiles.
add_test(NAME header_version_check
         COMMAND ${CMAKE_CXX_COMPILER} -fsyntax-only -x c++ -D_WIN32_WINNT=0x0501 -I${PROJECT_SOURCE_DIR}
                 ${PROJECT_SOURCE_DIR}/vyclass.h)
set_tests_properties(header_version_check PROPERTIES
                     PASS_REGULAR_EXPRESSION "vyclass needs _WIN32_WINNT 0x0601")

# The public headers compile clean with the host's choice of compiler, language standard and Windows
# header settings. clang++ targets mingw with the cross compiler's root and C++ library.
set(VY_HEADER_COMPILERS gcc)
set(vy_gcc_command ${CMAKE_CXX_COMPILER})
find_program(VY_CLANGXX NAMES clang++-14 clang++)
if(VY_CLANGXX)
  list(APPEND VY_HEADER_COMPILERS clang)
  set(vy_clang_command ${VY_CLANGXX} --target=${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32
      --sysroot=${CMAKE_FIND_ROOT_PATH} -nostdinc++)
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    if(dir MATCHES "/c\\+\\+")
      list(APPEND vy_clang_command -isystem ${dir})
    endif()
  endforeach()
else()
  message(WARNING "clang++ not found: the header matrix runs with g++ only (tools/setup.sh installs it)")
endif()
foreach(compiler ${VY_HEADER_COMPILERS})
  foreach(std c++11 c++14 c++17 c++20)
    add_test(NAME headers_${compiler}_${std}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/header_matrix.sh ${PROJECT_SOURCE_DIR} ${std} ${vy_${compiler}_command})
  endforeach()
endforeach()

# A host header of any name earlier on the include path cannot be taken for one of the library's.
add_test(NAME include_capture
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/include_capture.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
                 ${CMAKE_CXX_COMPILER} -std=c++17)
