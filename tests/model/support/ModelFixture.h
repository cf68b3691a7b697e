#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Candidate.h"
#include "FixtureTree.h"
#include "ReviewItem.h"
#include "ScopedVariable.h"

namespace sparvel::testing {

// A fixture home folder: while alive, HOME and XDG_DATA_HOME point into it
// (so the desktop Trash is its own), and the per-user cache and temporary
// folders point at one private fixture folder for the whole process.
class FixtureHome {
public:
    FixtureHome();
    ~FixtureHome();
    FixtureHome(const FixtureHome&) = delete;
    FixtureHome& operator=(const FixtureHome&) = delete;

    FixtureTree& tree() { return *tree_; }
    const std::string& home() const { return home_; }
    // `relative` under the home folder.
    std::string path(std::string_view relative) const;
    std::string writeFile(std::string_view relative, int64_t size, uint32_t seed = 0);
    void setAge(std::string_view relative, double days);
    // The desktop Trash's files folder (the home folder's ".Trash").
    std::string trashFiles() const;

private:
    std::unique_ptr<FixtureTree> tree_;
    std::string home_;
    std::optional<ScopedVariable> homeVariable_;
    std::optional<ScopedVariable> dataHomeVariable_;
};

// Installs the process-wide per-user cache and temporary folders once.
void useFixtureSystemFolders();

// A candidate for an existing file, stamped now (hard links allowed).
Candidate candidateFor(const std::string& path, Category category, std::optional<std::string> duplicateKey = {},
                       std::optional<std::string> cacheFolder = {});

// An item that touches no file: a demo item without a URL.
ReviewItem demoItem(std::string id, ItemKind kind, int64_t bytes, int secondsAfterEpoch = 0, bool canRemove = true);

// Spins the event loop until `done` holds or `timeout` passes; returns done().
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20));

bool pathExists(const std::string& path);

}  // namespace sparvel::testing
