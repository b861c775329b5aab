if(TARGET test_controls)
  # The rich edit's narrow texts under a double-byte ANSI code page (Wine takes 932 from the ja_JP
  # locale), where a converted selection can outgrow the caller's buffer. Run alone, as the other
  # code-page runs: another locale makes Wine rewrite settings of the shared prefix.
  add_test(NAME controls_cp932 COMMAND test_controls --gtest_filter=RichEditTest.Narrow*)
  set_tests_properties(controls_cp932 PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RUN_SERIAL TRUE
                       ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;VY_EXPECT_ACP=932")
endif()

if(TARGET test_controls)
  # The controls under common controls 5, as a host without the manifest has them: a copy of the
  # program without its resources (the manifest is its only one), beside a copy of the DLL.
  set(vy_cc5_dir ${VY_BIN_DIR}/cc5)
  add_custom_command(TARGET test_controls POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${vy_cc5_dir}
    COMMAND ${CMAKE_OBJCOPY} --remove-section .rsrc $<TARGET_FILE:test_controls> ${vy_cc5_dir}/test_controls.exe
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:vyclass> ${vy_cc5_dir})
  add_test(NAME controls_cc5 COMMAND ${VY_WINERUN} ${PROJECT_BINARY_DIR} ${vy_cc5_dir}/test_controls.exe)
  set_tests_properties(controls_cc5 PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 900
                       RESOURCE_LOCK vy_desktop_input ENVIRONMENT "VY_EXPECT_COMCTL=5")
  set_tests_properties(controls PROPERTIES ENVIRONMENT "VY_EXPECT_COMCTL=6")
endif()
if(TARGET test_controls)
  vy_add_dpi_runs(controls 900 "VY_EXPECT_COMCTL=6")
endif()
