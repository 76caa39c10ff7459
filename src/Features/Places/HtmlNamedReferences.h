#pragma once

#include <span>
#include <string_view>

namespace vorla::html {

// One named character reference of HTML: the name as it follows the "&" (ending in ";", except for the
// few that browsers also read without one) and the one or two characters it stands for.
struct NamedReference {
    std::string_view name;
    char32_t first;
    // 0 for a reference to one character.
    char32_t second;
};

// Every named character reference of HTML, sorted by name byte by byte.
std::span<const NamedReference> namedReferences();

} // namespace vorla::html
