if(TARGET test_grid)
  # The grid at 144 and 192 dots per inch, as the window and control tests (winerun.sh sets Wine's
  # registry for the one program). Run alone: every program of the shared prefix would see the DPI.
  foreach(dpi 144 192)
    add_test(NAME grid_dpi${dpi} COMMAND test_grid)
    set_tests_properties(grid_dpi${dpi} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 900 RUN_SERIAL TRUE
                         ENVIRONMENT "VY_DPI=${dpi};VY_EXPECT_DPI=${dpi}")
  endforeach()
endif()
