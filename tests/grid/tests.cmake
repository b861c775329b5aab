if(TARGET test_grid)
  vy_add_dpi_runs(grid 900)
endif()
