#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sparvel::bench {

// The folders each side covers, so Sparvel and its peers do the same work.
struct BenchFolders {
    // The roots of a standard scan that exist: the six standard folders,
    // Library/Caches, Library/Logs, the Trash's files folder, every
    // container's Data/Library/Caches and the system roots.
    std::vector<std::string> standardRoots;
    // The folders a deep scan searches for identical files: the six standard
    // folders and the other non-hidden folders of the home folder except
    // Library and Applications.
    std::vector<std::string> classifiedFolders;
    // The per-user cache and temporary folders inside the tree, with their grouping flag.
    std::vector<std::pair<std::string, bool>> systemRoots;
};

// Points the per-user folders of this process and its children into `home`
// (XDG_DATA_HOME, so the Trash is there too; XDG_CACHE_HOME; TMPDIR).
void useTreeAsUserFolders(const std::string& home);

// The folders of `home`, read after useTreeAsUserFolders.
BenchFolders benchFolders(const std::string& home);

std::vector<std::string> findCommand(const BenchFolders& folders);
std::vector<std::string> jdupesCommand(const BenchFolders& folders);
std::vector<std::string> rmlintCommand(const BenchFolders& folders, const std::string& jsonPath);

// Files and sets of identical files a tool reported.
struct DuplicateCount {
    int64_t files = 0;
    int64_t sets = 0;
};

// From jdupes' plain output (one path a line, sets separated by blank lines).
DuplicateCount countJdupesOutput(const std::string& outputPath);
// From rmlint's JSON output (entries of type "duplicate_file", sets by digest).
DuplicateCount countRmlintOutput(const std::string& jsonPath);

// True when `program` is found in PATH.
bool programExists(const std::string& program);

}  // namespace sparvel::bench
