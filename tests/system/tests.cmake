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

if(TARGET test_system)
  # The clock texts in a zone ahead of UTC (Wine takes the zone from TZ), where the local date is
  # a day ahead for part of every day; VY_EXPECT_EAST makes the run fail if the zone did not change.
  add_test(NAME system_tz_east COMMAND test_system --gtest_filter=CVyTime.*)
  set_tests_properties(system_tz_east PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "TZ=Asia/Tokyo;VY_EXPECT_EAST=1")
endif()
