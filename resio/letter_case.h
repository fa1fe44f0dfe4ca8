// Names written without regard to letter case, as the pictures' home
// platform took them, found on a file system that keeps case apart.
#pragma once

#include <string>
#include <string_view>

// The path with every component that does not exist as written replaced by
// the entry of its directory that equals it ignoring ASCII case, the first in
// byte order when several do. A component that matches nothing, and all
// after it, stay as written, so that opening the result fails as the name
// would have.
std::string MatchLetterCase(std::string_view path);
