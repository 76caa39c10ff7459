# Fails when a view spells out a colour instead of taking it from VorlaColor, so that the light and dark
# appearances and every named colour stay defined in one place. Views are the widget folders
# (DesignSystem/, Features/Overlay/Views/, Features/Settings/<Page>/); DesignSystem/VorlaColor.* holds the values.
# A colour literal is a QColor built from numbers, a hex text or a name, a global Qt colour other than
# Qt::transparent, a QColor::from… call, a raw QRgb value, or a hex or rgb() colour in a style sheet.
#
#   cmake -DSOURCE_DIR=<src> -P CheckViewColours.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "CheckViewColours.cmake needs -DSOURCE_DIR=…")
endif()
file(REAL_PATH "${SOURCE_DIR}" SOURCE_DIR BASE_DIRECTORY "$ENV{PWD}")

set(qt_colours "white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|darkMagenta|yellow|darkYellow|gray|darkGray|lightGray|color0|color1")
set(literal_patterns
  "QColor[ \t]*[({][ \t]*(-?[0-9]|\"|u\"|QString|QLatin1String|Qt::)"
  "Qt::(${qt_colours})([^A-Za-z0-9_]|$)"
  "QColor::from(Rgb|Rgba|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk|CmykF|String)[ \t]*\\("
  "setNamedColor"
  "\"[^\"]*#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])?([^0-9a-zA-Z]|$)"
  "rgba?\\("
  "qRgba?\\("
  "(^|[^A-Za-z_])QRgb([^A-Za-z_]|$)"
)

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/DesignSystem/*.h" "${SOURCE_DIR}/DesignSystem/*.cpp"
  "${SOURCE_DIR}/Features/Overlay/Views/*.h" "${SOURCE_DIR}/Features/Overlay/Views/*.cpp"
  "${SOURCE_DIR}/Features/Settings/*/*.h" "${SOURCE_DIR}/Features/Settings/*/*.cpp")
list(FILTER files EXCLUDE REGEX "^DesignSystem/VorlaColor\\.(h|cpp)$")
list(SORT files)

set(found 0)
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    foreach(pattern IN LISTS literal_patterns)
      if(line MATCHES "${pattern}")
        string(STRIP "${line}" shown)
        message("${file}:${number}: a colour literal in a view: ${shown}")
        math(EXPR found "${found} + 1")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} colour literal(s) in views: take them from VorlaColor")
endif()
list(LENGTH files checked)
message("No colour literal in ${checked} view files")
