# The headers nearly every file of a target reads are parsed once for the target, not once per file: most
# of a file's compile time goes to the Qt and standard headers it includes. ccache caches a file built on a
# precompiled header only when told that its macros and time stamps may be ignored.
function(vorla_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()
