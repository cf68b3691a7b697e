#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sparvel {

// "normalised base|ext" for documents outside excluded folders, or none.
std::optional<std::string> versionKey(const std::string& url);

// What the version map works out from a document's key and path before it
// writes the document down (VersionMap::keyFacts): worked out on the thread
// that read the listing, it is work the walk does not do.
struct VersionKeyFacts {
    uint64_t hash = 0;      // the key's hash
    uint32_t nameBase = 0;  // the key is the name's first nameBase - 1 bytes and its extension, lowercased; 0 when not
};

}  // namespace sparvel
