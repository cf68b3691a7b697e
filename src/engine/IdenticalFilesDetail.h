#pragma once
#include <string>
#include <string_view>

// Helpers shared by the files that implement IdenticalFiles.h.
namespace sparvel::detail {

// `utf8` in Unicode lowercase (no locale rules); invalid bytes become U+FFFD.
std::string lowercasedText(std::string_view utf8);

}  // namespace sparvel::detail
