if(TARGET test_window)
  # The windows at 144 and 192 dots per inch (Wine takes them from its registry, set by winerun.sh for
  # the one program). Run alone: every program of the shared prefix would see the DPI meanwhile.
  foreach(dpi 144 192)
    add_test(NAME window_dpi${dpi} COMMAND test_window)
    set_tests_properties(window_dpi${dpi} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600 RUN_SERIAL TRUE
                         ENVIRONMENT "VY_DPI=${dpi};VY_EXPECT_DPI=${dpi}")
  endforeach()
endif()
