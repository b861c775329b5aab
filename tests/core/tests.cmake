if(TARGET test_core)
  # The string conversions under a double-byte ANSI code page (Wine takes 932 from the ja_JP locale);
  # VY_EXPECT_ACP makes the run fail, rather than skip, when the code page did not change.
  # Run alone: a process with another locale makes Wine rewrite locale-dependent settings of the
  # prefix that the other tests share.
  add_test(NAME core_cp932 COMMAND test_core --gtest_filter=WideString.*:NarrowString.*)
  set_tests_properties(core_cp932 PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;VY_EXPECT_ACP=932")
endif()

# Overload resolution of the string operators, checked by the compiler in its strictest mode.
add_test(NAME core_mutable_text_operators
         COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only -pedantic-errors -Wall -Wextra
                 -I${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR}/compile/mutable_text_operators.cpp)

# Entry points that only read a text, buffer or structure accept string literals and const objects,
# checked under the strictest warnings for string constants.
add_test(NAME core_literal_inputs
         COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only -pedantic-errors -Wall -Wextra -Wwrite-strings
                 -Werror -I${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR}/compile/literal_inputs.cpp)
