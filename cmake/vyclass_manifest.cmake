# vyclass_embed_manifest(TARGET): TARGET embeds the library's manifest (common controls 6, per-monitor
# DPI awareness) as its resource 1 of type RT_MANIFEST. The includer sets VYCLASS_MANIFEST_RC.
set_property(GLOBAL PROPERTY vyclass_manifest_rc ${VYCLASS_MANIFEST_RC})

function(vyclass_embed_manifest target)
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT "RC" IN_LIST languages)
    message(FATAL_ERROR "vyclass_embed_manifest(${target}): enable the RC language first, "
                        "e.g. project(... LANGUAGES CXX RC)")
  endif()
  get_property(rc GLOBAL PROPERTY vyclass_manifest_rc)
  get_filename_component(dir ${rc} DIRECTORY)
  target_sources(${target} PRIVATE ${rc})
  # The resource names the manifest without a folder: the compiler finds it on the include path.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
    INCLUDE_DIRECTORIES ${dir} OBJECT_DEPENDS ${dir}/vyclass.manifest)
endfunction()
