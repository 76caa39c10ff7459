# Reads every #include of the C and C++ files under SOURCE_DIR and fails when a file reaches what its folder
# may not see. An include is resolved as the compiler resolves it, for "…" and <…> alike: a file beside the
# includer first, then the path from src/ (the include folder every target shares); an angled name that is
# neither is a system header. Then:
#   - no include climbs out of its folder with "..": the folder in the path is what the rules read;
#   - every file and every include lies in a folder the layers name below;
#   - core (Foundation/, Features/ except the widget folders) includes no Qt module but QtCore and
#     QtConcurrent, and nothing from Platform/, App/ or a view folder;
#   - the core folders are ranked Foundation < Threads < Places, Notifications, Sounds, the Settings core <
#     Overlay/Session < Overlay/Commands, and no file includes a folder ranked above its own;
#   - a feature folder of the session (Session/<feature>/) includes neither the session itself nor another
#     folder of the session's features; Session/Flows/ is where sequences across features live, and the
#     files at the top of Session/ include no feature folder (but the coordinator's source, which makes them
#     all), so no feature reaches a sibling through them;
#   - X11, xcb, D-Bus, QtNetwork and QtMultimedia headers appear only in Platform/;
#   - views (DesignSystem/, Features/Overlay/Views/, Features/Settings/<Page>/) never include Platform/ or
#     App/; they rank DesignSystem < Settings controls < Settings pages, and DesignSystem < the overlay's
#     Common/ < its screens (List/, Thread/) < its tools < its root views; no view includes a folder ranked
#     above its own, Settings views and overlay views never include each other, and one screen, tool or page
#     never includes another's; of the overlay's views only the root view, the modal layer and the panel
#     factory (overlay_session_views) include the session itself, the others are given what they show;
#   - platform (Platform/) never includes a view or App/, and of the core only Foundation/ and the
#     headers it implements or applies (platform_core_headers).
# Header and folder names compare without regard to case, and comments inside a directive are skipped. The
# linker alone would not catch a core header that includes a widget header but is only used by widgets.
#
#   cmake -DSOURCE_DIR=<src> -DQT_INCLUDE_DIR=<folder holding QtCore/, QtGui/, …> -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.25)

foreach(required SOURCE_DIR QT_INCLUDE_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckLayering.cmake needs -D${required}=…")
  endif()
endforeach()

file(REAL_PATH "${SOURCE_DIR}" SOURCE_DIR BASE_DIRECTORY "$ENV{PWD}")
set(core_qt_modules QtCore QtConcurrent)
set(desktop_qt_modules QtNetwork QtDBus QtMultimedia QtMultimediaWidgets QtSpatialAudio)

# Every header name Qt installs, lower-cased, mapped to its module: qt_header_<name> holds the module. The
# core's own modules are indexed last, so a name they share with another module counts as theirs.
file(GLOB qt_modules RELATIVE "${QT_INCLUDE_DIR}" LIST_DIRECTORIES true "${QT_INCLUDE_DIR}/Qt*")
list(REMOVE_ITEM qt_modules ${core_qt_modules})
list(APPEND qt_modules ${core_qt_modules})
foreach(module IN LISTS qt_modules)
  file(GLOB headers RELATIVE "${QT_INCLUDE_DIR}/${module}" "${QT_INCLUDE_DIR}/${module}/*")
  foreach(header IN LISTS headers)
    string(TOLOWER "${header}" header)
    set("qt_header_${header}" "${module}")
  endforeach()
endforeach()

set(top_folders app designsystem features foundation platform resources)
set(overlay_screens list thread)
set(overlay_tools dateeditor history places tags actions alerts)
set(overlay_session_views overlayview overlaymodallayer overlaypanelviews)

# The core headers Platform/ may include besides Foundation/: the interfaces its layers implement, the types
# those interfaces carry, and the two Places rules its page fetcher and URL opener apply.
set(platform_core_headers
  features/overlay/session/pasteboard.h
  features/places/faviconfetch.h
  features/places/htmlpagetitle.h
  features/places/launchguard.h
  features/places/pagetitlefetch.h
  features/settings/loginitemstatus.h
  features/sounds/soundoutput.h
)

# Where a lower-cased path inside src/ sits: <prefix>_layer (core, platform, ui, app or resources; empty for
# a folder the layers do not name), <prefix>_rank (within the core, or within the views), <prefix>_family
# (settings or overlay for views of one of them), <prefix>_group and <prefix>_kind (the screen, tool or
# page that keeps its views to itself), and <prefix>_feature (a feature folder of the session).
function(place_of path prefix)
  set(layer "")
  set(rank "")
  set(family "")
  set(group "")
  set(kind "")
  set(feature "")
  if(path MATCHES "^foundation/")
    set(layer core)
    set(rank 0)
  elseif(path MATCHES "^features/threads/")
    set(layer core)
    set(rank 1)
  elseif(path MATCHES "^features/(places|notifications|sounds)/" OR path MATCHES "^features/settings/[^/]+$")
    set(layer core)
    set(rank 2)
  elseif(path MATCHES "^features/overlay/session/")
    set(layer core)
    set(rank 3)
    if(path MATCHES "^features/overlay/session/([^/]+)/")
      set(feature "${CMAKE_MATCH_1}")
    endif()
  elseif(path MATCHES "^features/overlay/commands/")
    set(layer core)
    set(rank 4)
  elseif(path MATCHES "^designsystem/")
    set(layer ui)
    set(rank 0)
  elseif(path MATCHES "^features/settings/controls/")
    set(layer ui)
    set(rank 1)
    set(family settings)
  elseif(path MATCHES "^features/settings/([^/]+)/")
    set(layer ui)
    set(rank 2)
    set(family settings)
    set(group "${CMAKE_MATCH_1}")
    set(kind page)
  elseif(path MATCHES "^features/overlay/views/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
    set(family overlay)
    if(folder STREQUAL "common")
      set(layer ui)
      set(rank 1)
    elseif(folder IN_LIST overlay_screens)
      set(layer ui)
      set(rank 2)
      set(group "${folder}")
      set(kind screen)
    elseif(folder IN_LIST overlay_tools)
      set(layer ui)
      set(rank 3)
      set(group "${folder}")
      set(kind tool)
    endif()
  elseif(path MATCHES "^features/overlay/views/[^/]+$")
    set(layer ui)
    set(rank 4)
    set(family overlay)
  elseif(path MATCHES "^platform/")
    set(layer platform)
  elseif(path MATCHES "^app/")
    set(layer app)
  elseif(path MATCHES "^resources/")
    set(layer resources)
  endif()
  foreach(field layer rank family group kind feature)
    set(${prefix}_${field} "${${field}}" PARENT_SCOPE)
  endforeach()
endfunction()

# The Qt module of a lower-cased system header (<qwidget>, <qtgui/qcolor>, <qwidget.h>), or nothing.
function(qt_module_of header out)
  if(header MATCHES "^(qt[a-z]+)/")
    foreach(module IN LISTS qt_modules)
      string(TOLOWER "${module}" lower)
      if(lower STREQUAL CMAKE_MATCH_1)
        set(${out} "${module}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endif()
  set(${out} "${qt_header_${header}}" PARENT_SCOPE)
endfunction()

# The file inside src/ that `header`, written in the file at `path` (both as written), names: the file
# beside the includer when there is one, else the path from src/. Nothing for a system header, which only
# angled includes may name.
function(resolve path header angled out)
  get_filename_component(folder "${path}" DIRECTORY)
  string(TOLOWER "${header}" lower)
  string(REGEX MATCH "^[^/]+" top "${lower}")
  if(NOT folder STREQUAL "" AND EXISTS "${SOURCE_DIR}/${folder}/${header}"
     AND NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}/${header}")
    set(${out} "${folder}/${header}" PARENT_SCOPE)
  elseif(NOT angled OR top IN_LIST top_folders OR EXISTS "${SOURCE_DIR}/${header}")
    set(${out} "${header}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Why a file at the lower-cased `path` may not include the lower-cased file `target` of src/, or nothing
# when it may. The place_of fields of the includer are in own_*.
function(project_violation path target out)
  set(${out} "" PARENT_SCOPE)
  place_of("${path}" own)
  place_of("${target}" other)
  if(other_layer STREQUAL "")
    set(${out} "an include reaches a folder the layers do not name" PARENT_SCOPE)
  elseif(own_layer STREQUAL "core" AND other_layer MATCHES "^(platform|ui|app)$")
    set(${out} "core code includes ${other_layer} code" PARENT_SCOPE)
  elseif(own_layer STREQUAL "ui" AND other_layer MATCHES "^(platform|app)$")
    set(${out} "a view includes ${other_layer} code" PARENT_SCOPE)
  elseif(own_layer STREQUAL "platform" AND other_layer MATCHES "^(ui|app)$")
    set(${out} "platform code includes ${other_layer} code" PARENT_SCOPE)
  elseif(own_layer STREQUAL "platform" AND other_layer STREQUAL "core")
    if(NOT other_rank EQUAL 0 AND NOT target IN_LIST platform_core_headers)
      set(${out} "platform code includes core code that is no interface it implements" PARENT_SCOPE)
    endif()
  elseif(own_layer STREQUAL "core" AND other_layer STREQUAL "core")
    if(other_rank GREATER own_rank)
      set(${out} "core code includes a folder ranked above its own" PARENT_SCOPE)
    elseif(NOT own_feature STREQUAL "" AND NOT own_feature STREQUAL "flows"
           AND target STREQUAL "features/overlay/session/overlaysession.h")
      set(${out} "a feature of the session includes the session" PARENT_SCOPE)
    elseif(NOT own_feature STREQUAL "" AND NOT own_feature STREQUAL "flows" AND NOT other_feature STREQUAL ""
           AND NOT own_feature STREQUAL other_feature)
      set(${out} "one feature of the session includes another" PARENT_SCOPE)
    elseif(path MATCHES "^features/overlay/session/[^/]+$" AND NOT other_feature STREQUAL ""
           AND NOT path STREQUAL "features/overlay/session/overlaysession.cpp")
      set(${out} "a shared file of the session includes a feature folder" PARENT_SCOPE)
    endif()
  elseif(own_layer STREQUAL "ui" AND own_family STREQUAL "overlay" AND
         target STREQUAL "features/overlay/session/overlaysession.h")
    string(REGEX REPLACE "^features/overlay/views/([^/.]+)\\.[^/]+$" "\\1" own_view "${path}")
    if(NOT own_view IN_LIST overlay_session_views)
      set(${out} "a view other than the root view, the modal layer and the panel factory includes the session"
          PARENT_SCOPE)
    endif()
  elseif(own_layer STREQUAL "ui" AND other_layer STREQUAL "ui")
    if(NOT own_family STREQUAL "" AND NOT other_family STREQUAL "" AND NOT own_family STREQUAL other_family)
      set(${out} "Settings views and overlay views include each other" PARENT_SCOPE)
    elseif(other_rank GREATER own_rank)
      set(${out} "a view includes a folder ranked above its own" PARENT_SCOPE)
    elseif(NOT own_group STREQUAL "" AND other_kind STREQUAL own_kind AND NOT other_group STREQUAL own_group)
      set(${out} "the views of one ${own_kind} include another ${own_kind}'s views" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Why a file of `layer` may not include the lower-cased system `header`, or nothing when it may.
function(system_violation layer header out)
  set(${out} "" PARENT_SCOPE)
  qt_module_of("${header}" module)
  if(NOT layer STREQUAL "platform" AND (module IN_LIST desktop_qt_modules OR header MATCHES "^(xcb|x11|dbus)/"))
    set(${out} "a desktop header outside Platform/" PARENT_SCOPE)
  elseif(layer STREQUAL "core" AND NOT module STREQUAL "" AND NOT module IN_LIST core_qt_modules)
    set(${out} "core code includes a ${module} header" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(FILTER files INCLUDE REGEX "\\.([hH]|[hH][hH]|[hH][pP][pP]|[hH][xX][xX]|[cC]|[cC][cC]|[cC][pP][pP]|[cC][xX][xX]|[iI][pP][pP]|[iI][nN][lL]|[tT][pP][pP])$")
list(SORT files)
set(violations 0)
foreach(file IN LISTS files)
  string(TOLOWER "${file}" path)
  place_of("${path}" file)
  set(layer "${file_layer}")
  if(layer STREQUAL "resources")
    continue()
  endif()
  if(layer STREQUAL "")
    message("${file}: a file in a folder the layers do not name")
    math(EXPR violations "${violations} + 1")
  endif()
  # Only lines that hold a directive or open or close a block comment matter.
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "include|/\\*|\\*/")
  set(in_comment FALSE)
  foreach(line IN LISTS lines)
    set(code "")
    while(NOT line STREQUAL "")
      if(in_comment)
        string(FIND "${line}" "*/" end)
        if(end EQUAL -1)
          set(line "")
        else()
          math(EXPR end "${end} + 2")
          string(SUBSTRING "${line}" ${end} -1 line)
          set(in_comment FALSE)
        endif()
      else()
        string(FIND "${line}" "/*" start)
        string(FIND "${line}" "//" rest)
        if(NOT rest EQUAL -1 AND (start EQUAL -1 OR rest LESS start))
          string(SUBSTRING "${line}" 0 ${rest} part)
          string(APPEND code "${part}")
          set(line "")
        elseif(start EQUAL -1)
          string(APPEND code "${line}")
          set(line "")
        else()
          string(SUBSTRING "${line}" 0 ${start} part)
          string(APPEND code "${part} ")
          math(EXPR start "${start} + 2")
          string(SUBSTRING "${line}" ${start} -1 line)
          set(in_comment TRUE)
        endif()
      endif()
    endwhile()
    set(reason "")
    set(resolved "")
    if(code MATCHES "^[ \t]*#[ \t]*include[ \t]*(\"([^\"]+)\"|<([^>]+)>)")
      set(angled FALSE)
      set(header "${CMAKE_MATCH_2}")
      if(header STREQUAL "")
        set(angled TRUE)
        set(header "${CMAKE_MATCH_3}")
      endif()
      string(TOLOWER "${header}" lower)
      if(lower MATCHES "(^|/)\\.\\.(/|$)")
        set(reason "an include climbs out of its folder with ..")
      elseif(NOT angled AND lower MATCHES "^[^/]+\\.moc$")
        # The meta-object code moc generates for this very file.
      else()
        resolve("${file}" "${header}" ${angled} resolved)
        if(resolved STREQUAL "")
          system_violation("${layer}" "${lower}" reason)
        else()
          string(TOLOWER "${resolved}" target)
          project_violation("${path}" "${target}" reason)
        endif()
      endif()
    endif()
    if(reason)
      string(REGEX REPLACE "[ \t]+" " " shown "${code}")
      string(STRIP "${shown}" shown)
      if(NOT resolved STREQUAL "" AND NOT resolved STREQUAL header)
        string(APPEND shown " (${resolved})")
      endif()
      message("${file}: ${reason}: ${shown}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) or file(s) break the layering")
endif()
list(LENGTH files checked)
message("Layering holds in ${checked} files")
