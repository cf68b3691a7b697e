#include "VersionMap.h"

#include <algorithm>
#include <functional>

namespace sparvel {
namespace {

uint64_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }
uint32_t tagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

// The folder part of a path (up to its last slash) and the name after it.
std::pair<std::string_view, std::string_view> splitAtLastSlash(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

}  // namespace

VersionMap::Text VersionMap::store(std::string_view text) {
    const Text stored{text_.size(), static_cast<uint32_t>(text.size())};
    text_.append(text);
    return stored;
}

void VersionMap::add(std::string_view key, std::string_view url, Date modified, const FileStamp& stamp) {
    const auto [folder, name] = splitAtLastSlash(url);
    Document document;
    document.folder = folderFor(folder);
    document.name = store(name);
    document.modified = modified;
    document.stamp = stamp;
    document.key = keyFor(key);
    Key& entry = keys_[document.key];
    document.previous = entry.count == 0 ? none : entry.last;
    entry.last = static_cast<uint32_t>(documents_.size());
    ++entry.count;
    documents_.push_back(document);
}

// The documents of one folder are found one after the other, so its path is
// stored again only when the folder changes.
uint32_t VersionMap::folderFor(std::string_view folder) {
    if (folders_.empty() || view(folders_.back()) != folder) folders_.push_back(store(folder));
    return static_cast<uint32_t>(folders_.size() - 1);
}

uint32_t VersionMap::keyFor(std::string_view key) {
    const uint64_t hash = hashOf(key);
    if (!slots_.empty()) {
        for (size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.key == 0) break;
            if (slot.hash == tagOf(hash) && view(keys_[slot.key - 1].text) == key) return slot.key - 1;
        }
    }
    keys_.push_back({store(key), 0, 0});
    if (keys_.size() * 2 > slots_.size()) grow();
    else place(hash, static_cast<uint32_t>(keys_.size()));
    return static_cast<uint32_t>(keys_.size() - 1);
}

// Doubles the table, kept at most half full so probes stay short.
void VersionMap::grow() {
    slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, Slot{});
    for (size_t key = 0; key < keys_.size(); ++key) place(hashOf(view(keys_[key].text)), static_cast<uint32_t>(key + 1));
}

void VersionMap::place(uint64_t hash, uint32_t key) {
    size_t at = hash & (slots_.size() - 1);
    while (slots_[at].key != 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {tagOf(hash), key};
}

Candidate VersionMap::candidate(const Document& document, const SharedText& key) const {
    Candidate candidate;
    const std::string_view folder = view(folders_[document.folder]);
    const std::string_view name = view(document.name);
    candidate.url.reserve(folder.size() + name.size());
    candidate.url.append(folder).append(name);
    candidate.category = Category::versions;
    candidate.modified = document.modified;
    candidate.stamp = document.stamp;
    candidate.duplicateKey = key;
    return candidate;
}

std::vector<VersionList> VersionMap::lists(size_t minimum, size_t maximum) const {
    std::vector<uint32_t> chosen;
    for (uint32_t key = 0; key < keys_.size(); ++key)
        if (keys_[key].count >= minimum && keys_[key].count <= maximum) chosen.push_back(key);
    std::sort(chosen.begin(), chosen.end(),
              [&](uint32_t a, uint32_t b) { return view(keys_[a].text) < view(keys_[b].text); });

    std::vector<VersionList> result;
    result.reserve(chosen.size());
    for (uint32_t key : chosen) {
        VersionList& list = result.emplace_back();
        list.key = std::string(view(keys_[key].text));
        const SharedText sharedKey = list.key;
        for (uint32_t at = keys_[key].last; at != none; at = documents_[at].previous)
            list.members.push_back(candidate(documents_[at], sharedKey));
        std::reverse(list.members.begin(), list.members.end());
    }
    return result;
}

}  // namespace sparvel
