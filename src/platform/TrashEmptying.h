#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Counting and emptying freedesktop.org trash directories (each holding files/
// and info/), as the trash helper program does for the application.
namespace sparvel::TrashEmptying {

struct Failure {
    std::string message;  // one sentence for the user, naming the path and the cause
    bool operator==(const Failure&) const = default;
};

// The number of entries in the files/ folder of every trash directory given,
// dot names included; a trash without files/ counts 0. The failure names the
// first files/ folder that could not be read.
std::variant<int64_t, Failure> countItems(const std::vector<std::string>& trashDirectories);

// Deletes every entry of each trash's files/ (folders recursively, through
// descriptors, never following a link, with a few descriptors open at any
// depth; a folder of the user's own that lacks the owner's write or search
// permission is given both first, even one that cannot be opened), then that
// entry's info file where one can exist, and removes each trash's
// `directorysizes`. An entry that cannot be deleted keeps its info file; the
// others are still deleted. None on success, else the first error met.
std::optional<Failure> emptyAll(const std::vector<std::string>& trashDirectories);

}  // namespace sparvel::TrashEmptying
