if(TARGET test_system)
  add_dependencies(test_system vy_lang_files)

  # Language files under a multibyte ANSI code page: Wine takes the code page from the Unix locale
  # (932 for ja_JP.UTF-8, which must be generated: localedef -i ja_JP -f UTF-8 ja_JP.UTF-8).
  # VY_EXPECT_ACP makes the test fail, rather than skip, when the code page did not change.
  # Run alone: a process with another locale makes Wine rewrite locale-dependent settings of the
  # prefix that the other tests share.
  add_test(NAME system_cp932 COMMAND test_system --gtest_filter=LangCodePage.*)
  set_tests_properties(system_cp932 PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;VY_EXPECT_ACP=932")
endif()
