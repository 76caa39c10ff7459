# Most of a file's compile time goes to the Qt and standard headers it includes and to the templates they
# instantiate, again in every file. A target's common headers are therefore compiled once, precompiled, and
# its files a few at a time, so that what they share is parsed and instantiated once per batch; a batch stays
# small enough that editing one file recompiles little. File-local helpers live in anonymous namespaces with
# names of their own, since a batch puts several files' anonymous namespaces together. ccache caches a file
# built on a precompiled header only when told that its macros and time stamps may be ignored.
function(vorla_speed_up_build target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()
