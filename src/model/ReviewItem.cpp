/*
 * Answers questions about an item from its source variant, and offers shared helpers for lists and
 * maps of items. The path accessors return a value only for files and for demo items with a URL;
 * the byte-total key builds on them and falls back to the id.
 */
#include "ReviewItem.h"

namespace sparvel {

std::optional<std::string> ReviewItem::fileURL() const {
    if (const auto* file = std::get_if<FileSource>(&source)) return file->candidate.url;
    if (const auto* demo = std::get_if<DemoSource>(&source)) return demo->url;
    return std::nullopt;
}

// The duplicate key wins over the cache folder when a candidate has both. The view points into the
// item's candidate, so it must not outlive the item.
std::optional<std::string_view> ReviewItem::groupID() const {
    const auto* file = std::get_if<FileSource>(&source);
    if (!file) return std::nullopt;
    if (file->candidate.duplicateKey) return *file->candidate.duplicateKey;
    if (file->candidate.cacheFolder) return *file->candidate.cacheFolder;
    return std::nullopt;
}

const std::string* ReviewItem::filePath() const {
    if (const auto* file = std::get_if<FileSource>(&source)) return &file->candidate.url;
    if (const auto* demo = std::get_if<DemoSource>(&source)) return demo->url ? &*demo->url : nullptr;
    return nullptr;
}

std::string_view ReviewItem::reclaimKey() const {
    const std::string* path = filePath();
    return path ? std::string_view(*path) : std::string_view(id);
}

// A missing kind yields one static empty list, so the returned reference stays valid and the map
// gains no entry.
const ItemList& itemsOf(const ItemsByKind& map, ItemKind kind) {
    static const ItemList none;
    auto found = map.find(kind);
    return found == map.end() ? none : found->second;
}

const std::vector<ItemGroup>& groupsOf(const GroupsByKind& map, ItemKind kind) {
    static const std::vector<ItemGroup> none;
    auto found = map.find(kind);
    return found == map.end() ? none : found->second;
}

ItemList shareAll(std::vector<ReviewItem> items) {
    ItemList shared;
    shared.reserve(items.size());
    // Moves each item into its shared object, leaving the source vector's elements spent.
    for (ReviewItem& item : items) shared.push_back(share(std::move(item)));
    return shared;
}

std::vector<std::string> simulatorIDs(const std::unordered_set<std::string>& udids) {
    std::vector<std::string> ids;
    ids.reserve(udids.size());
    for (const std::string& udid : udids) ids.push_back("sim:" + udid);
    return ids;
}

}  // namespace sparvel
