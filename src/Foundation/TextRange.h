#pragma once

#include <QtGlobal>

namespace vorla {

// A location and a length in UTF-16 code units: the unit of every selection and highlight.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    constexpr qsizetype end() const { return location + length; }
    friend constexpr bool operator==(TextRange, TextRange) = default;
};

} // namespace vorla
