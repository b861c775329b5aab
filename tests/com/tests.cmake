if(TARGET test_com AND TARGET copyto_server)
  # The server tests register the example server DLL that sits beside them.
  add_dependencies(test_com copyto_server)
endif()
if(TARGET test_com)
  # Run alone: the shell's folder dialog the tests answer takes the foreground, where the tests of other
  # folders type keys and click.
  set_tests_properties(com PROPERTIES RUN_SERIAL TRUE)
endif()
