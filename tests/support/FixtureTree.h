#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sparvel::testing {

// A real folder tree in a fresh temporary directory, removed (permissions
// restored first) when the object goes away. Paths given to its methods are
// relative to the root; every file it writes has allocated blocks.
class FixtureTree {
public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    // The real (link-free) path of the root.
    const std::string& root() const { return root_; }
    std::string path(std::string_view relative) const;

    // Creates the folder and its missing parents.
    std::string makeDir(std::string_view relative);

    // Writes a file of `size` bytes (parents created). Content is derived from
    // `seed`, so equal seeds and sizes give identical files. Blocks are really
    // allocated (posix_fallocate for the tail), never sparse.
    std::string writeFile(std::string_view relative, int64_t size, uint32_t seed = 0);

    // Writes exactly `content`.
    std::string writeText(std::string_view relative, std::string_view content);

    // Sets access and modification time to `days` before `now` (fractions allowed).
    void setAge(std::string_view relative, double days,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    void symlink(std::string_view target, std::string_view relativeLink);
    void hardlink(std::string_view relativeExisting, std::string_view relativeLink);
    void chmod(std::string_view relative, unsigned mode);

private:
    std::string root_;
};

// True when the process can ignore file permissions (root), so tests of
// unreadable folders must be skipped.
bool permissionsAreMoot();

// Runs `work` as an ordinary user and returns what it returns (0 to 255).
// When permissions are moot, that happens in a forked child that hands the
// whole tree to user 65534 first and then drops root's privileges; -1 when
// that fails. Otherwise `work` runs right here.
int runAsOrdinaryUser(FixtureTree& tree, const std::function<int()>& work);

// Runs `work` as runAsOrdinaryUser does and returns the text it answers (the
// child passes it back through a pipe); nullopt when the child could not be
// started, could not drop root's privileges or could not pass the whole text.
std::optional<std::string> answerAsOrdinaryUser(FixtureTree& tree, const std::function<std::string()>& work);

}  // namespace sparvel::testing
