if(TARGET test_com AND TARGET copyto_server)
  # The server tests register the example server DLL that sits beside them.
  add_dependencies(test_com copyto_server)
endif()
