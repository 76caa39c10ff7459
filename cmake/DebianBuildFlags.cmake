# The Debian package's program is compiled and linked as Debian builds its own packages: dpkg-buildflags
# names the optimisation and the hardening (stack protector, FORTIFY, full RELRO with BIND_NOW), so the
# build type adds only NDEBUG. Debug information is left out, since the package's program is stripped.
option(VORLA_DEBIAN_BUILD_FLAGS "Compile and link with the flags of dpkg-buildflags" OFF)

if(VORLA_DEBIAN_BUILD_FLAGS)
  find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags REQUIRED)
  foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
              ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
      OUTPUT_VARIABLE vorla_debian_${kind}
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(APPEND CMAKE_CXX_FLAGS " ${vorla_debian_CPPFLAGS} ${vorla_debian_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${vorla_debian_LDFLAGS}")
  set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
endif()
