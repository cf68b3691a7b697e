#pragma once
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FixtureTree.h"
#include "ScopedVariable.h"

namespace sparvel::testing {

inline std::string fileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// True when anything, even a dangling link, is at `path`.
inline bool pathExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The names in `folder`, sorted; empty when it is missing.
inline std::vector<std::string> sortedNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A home trash of its own: XDG_DATA_HOME points into `tree` ("data") for the
// object's lifetime and is restored afterwards.
class TrashFixture {
public:
    explicit TrashFixture(const FixtureTree& tree) : tree_(tree), dataHome_("XDG_DATA_HOME", tree.path("data")) {}
    TrashFixture(const TrashFixture&) = delete;
    TrashFixture& operator=(const TrashFixture&) = delete;

    std::string files() const { return tree_.path("data/Trash/files"); }
    std::string info() const { return tree_.path("data/Trash/info"); }

private:
    const FixtureTree& tree_;
    ScopedVariable dataHome_;
};

}  // namespace sparvel::testing
