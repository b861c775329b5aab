# The reference: every public declaration has its comment, checked without a compiler or Doxygen.
add_test(NAME doc_comments COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/doccomments.py check ${PROJECT_SOURCE_DIR})

# Where Doxygen is installed (tools/docs.sh installs it), the headers' reference builds without a
# warning; the pages and their screenshots are tools/docs.sh's.
find_program(VY_DOXYGEN doxygen)
if(VY_DOXYGEN)
  file(STRINGS ${PROJECT_SOURCE_DIR}/vyclass.h vy_doc_lines REGEX "^#include \"")
  set(vy_doc_input "vyclass.h")
  foreach(line ${vy_doc_lines})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    string(APPEND vy_doc_input " ${header}")
  endforeach()
  set(vy_doc_out ${PROJECT_BINARY_DIR}/doc_check)
  add_test(NAME doc_doxygen
           COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1/shots\" && VY_DOC_OUT=\"$1\" VY_DOC_INPUT=\"$2\" VY_VERSION=${PROJECT_VERSION} \"$3\" docs/Doxyfile && test ! -s \"$1/warnings.log\""
                   doc_doxygen ${vy_doc_out} ${vy_doc_input} ${VY_DOXYGEN}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(doc_doxygen PROPERTIES TIMEOUT 300)
endif()
