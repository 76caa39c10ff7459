# Fails when a view spells out a colour or a layout spacing instead of taking it from the design tokens, so
# that the light and dark appearances, the named colours and the spacing scale stay defined in one place.
# Views are the widget folders (DesignSystem/, Features/Overlay/Views/, Features/Settings/<Page>/);
# DesignSystem/VorlaColor.* holds the colour values.
# - A colour literal is a QColor built from numbers, a hex text or a name, a global Qt colour other than
#   Qt::transparent, one of QColorConstants, a QColor::from… call, a raw QRgb value, or a hex or rgb() colour
#   in a style sheet.
# - A spacing literal is a number other than 0 given (as an argument, a choice or added to one) to a layout's margins
#   or spacing, or to QMargins: it should be a step of Spacing, or a named constant where a view's design
#   asks for a length off the scale.
#
#   cmake -DSOURCE_DIR=<src> -P CheckViewTokens.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "CheckViewTokens.cmake needs -DSOURCE_DIR=…")
endif()
file(REAL_PATH "${SOURCE_DIR}" SOURCE_DIR BASE_DIRECTORY "$ENV{PWD}")

set(qt_colours "white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|darkMagenta|yellow|darkYellow|gray|darkGray|lightGray|color0|color1")
set(colour_patterns
  "QColor[ \t]*[({][ \t]*(-?[0-9]|\"|u\"|QString|QLatin1String|Qt::)"
  "Qt::(${qt_colours})([^A-Za-z0-9_]|$)"
  "QColor::from(Rgb|Rgba|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk|CmykF|String)[ \t]*\\("
  "setNamedColor"
  "QColorConstants::"
  "\"[^\"]*#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])?([^0-9a-zA-Z]|$)"
  "rgba?\\("
  "qRgba?\\("
  "(^|[^A-Za-z_])QRgb([^A-Za-z_]|$)"
)
set(spacing_patterns
  "(setContentsMargins|setSpacing|addSpacing|setHorizontalSpacing|setVerticalSpacing|setViewportMargins|QMargins)[ \t]*[({](.*[-+,(?:])?[ \t]*[1-9][0-9]*[ \t]*([-+,)}:]|$)"
)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/DesignSystem/*.h" "${SOURCE_DIR}/DesignSystem/*.cpp"
  "${SOURCE_DIR}/Features/Overlay/Views/*.h" "${SOURCE_DIR}/Features/Overlay/Views/*.cpp"
  "${SOURCE_DIR}/Features/Settings/*/*.h" "${SOURCE_DIR}/Features/Settings/*/*.cpp")
list(FILTER files EXCLUDE REGEX "^DesignSystem/VorlaColor\\.(h|cpp)$")
list(SORT files)

# What kind of literal a line holds ("colour", "spacing"), or nothing.
function(literal_in line out)
  set(${out} "" PARENT_SCOPE)
  foreach(kind colour spacing)
    foreach(pattern IN LISTS ${kind}_patterns)
      if(line MATCHES "${pattern}")
        set(${out} ${kind} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

set(found 0)
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    literal_in("${line}" kind)
    if(kind)
      string(STRIP "${line}" shown)
      message("${file}:${number}: a ${kind} literal in a view: ${shown}")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} literal(s) in views: take colours from VorlaColor and spacings from Spacing")
endif()
list(LENGTH files checked)
message("No colour or spacing literal in ${checked} view files")
