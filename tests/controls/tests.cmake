if(TARGET test_controls)
  # The rich edit's narrow texts under a double-byte ANSI code page (Wine takes 932 from the ja_JP
  # locale), where a converted selection can outgrow the caller's buffer. Run alone, as the other
  # code-page runs: another locale makes Wine rewrite settings of the shared prefix.
  add_test(NAME controls_cp932 COMMAND test_controls --gtest_filter=RichEditTest.Narrow*)
  set_tests_properties(controls_cp932 PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;VY_EXPECT_ACP=932")
endif()
