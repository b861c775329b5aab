if(TARGET test_window)
  vy_add_dpi_runs(window 600)
endif()
