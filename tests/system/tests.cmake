# The shipped language files beside the programs (bin/lang), where the tests and the demo find them.
if(NOT TARGET vy_lang_files)
  add_custom_target(vy_lang_files ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/lang ${CMAKE_BINARY_DIR}/bin/lang
    COMMENT "Copying the language files")
endif()
if(TARGET test_system)
  add_dependencies(test_system vy_lang_files)

  # Language files under a multibyte ANSI code page: Wine takes the code page from the Unix locale
  # (932 for ja_JP.UTF-8, which must be generated: localedef -i ja_JP -f UTF-8 ja_JP.UTF-8).
  # The tests skip themselves when the code page did not change.
  add_test(NAME system_cp932 COMMAND test_system --gtest_filter=LangCodePage.*)
  set_tests_properties(system_cp932 PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300
                       ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8")
endif()
