// ASCII case folding, as the platform matched names and keys.
#pragma once

#include <string_view>

namespace platform::detail {

constexpr char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Negative, zero or positive, like strcmp, comparing folded characters.
int CompareIgnoringCase(std::string_view a, std::string_view b);
// '*' matches any run of characters, '?' any one character.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform::detail
