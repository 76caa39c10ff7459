# Every target of ours links vorla_options, so warnings and sanitizers are set in one place.
add_library(vorla_options INTERFACE)
target_compile_options(vorla_options INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(vorla_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

if(VORLA_WARNINGS_AS_ERRORS)
  target_compile_options(vorla_options INTERFACE -Werror)
endif()

if(VORLA_SANITIZE)
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(vorla_options INTERFACE ${sanitizers})
  target_link_options(vorla_options INTERFACE ${sanitizers})
  # Line tables are all a sanitizer's report needs of the debug information, and they cost much less to
  # compile and link than full debug information; step through code in the dev preset's build.
  target_compile_options(vorla_options INTERFACE -g1)
endif()
