#pragma once
#include <optional>
#include <string>

namespace sparvel {

// "normalised base|ext" for documents outside excluded folders, or none.
std::optional<std::string> versionKey(const std::string& url);

}  // namespace sparvel
