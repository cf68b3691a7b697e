#include "ItemBuilder.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "CloneSizes.h"
#include "ItemTotals.h"
#include "ScanRoots.h"
#include "SystemPlaces.h"
#include "UnicodeText.h"

namespace sparvel::ItemBuilder {
namespace {

std::string parentPath(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the file lies: relative to the scope folder's name when it lies
// under it (a plain prefix test), else its folder with "~" for the home.
std::string detailText(const std::string& path, const std::optional<std::string>& root, const std::string& home) {
    std::string parent = parentPath(path);
    if (root && text::hasPrefix(parent, *root)) {
        std::string composedParent = text::composed(parent);
        return std::string(lastPathComponent(*root)) + composedParent.substr(text::composed(*root).size());
    }
    return abbreviatingWithTilde(parent, home);
}

// The cache groups of `category` (the engine's grouping and order) over the
// items already built from the same files.
std::vector<ItemGroup> cacheKindGroups(const std::vector<CacheGroup>& caches, ItemKind kind,
                                       const std::unordered_map<std::string_view, ItemRef>& itemsByPath) {
    std::vector<ItemGroup> groups;
    groups.reserve(caches.size());
    for (const CacheGroup& cache : caches) {
        ItemGroup group{cache.folder, kind, cacheFolderName(cache.folder), {}, cache.bytes};
        group.items.reserve(cache.files.size());
        for (const Candidate& file : cache.files) group.items.push_back(itemsByPath.at(file.url));
        groups.push_back(std::move(group));
    }
    return groups;
}

// One group of copies over built items: newest first, bytes without the kept copy for duplicates.
ItemGroup copyGroup(const std::string& key, ItemList items, ItemKind kind) {
    ItemGroup group;
    group.kind = kind;
    group.id = std::string(rawValue(kind)) + ":" + key;
    group.items = std::move(items);
    std::stable_sort(group.items.begin(), group.items.end(),
                     [](const ItemRef& a, const ItemRef& b) { return a->date > b->date; });
    group.bytes = ItemTotals::reclaimableBytes(group.items);
    if (kind == ItemKind::duplicates && !group.items.empty())
        group.bytes = std::max<int64_t>(0, group.bytes - group.items.front()->bytes);
    if (!group.items.empty()) group.name = group.items.front()->title;
    return group;
}

std::vector<ItemGroup> copyKindGroups(const ItemList& items, Category category, ItemKind kind) {
    std::vector<std::string_view> keys;  // first-seen order
    std::unordered_map<std::string_view, ItemList> byKey;
    for (const ItemRef& item : items) {
        const Candidate& file = std::get<FileSource>(item->source).candidate;
        if (file.category != category || !file.duplicateKey) continue;
        auto [slot, isNew] = byKey.try_emplace(*file.duplicateKey);
        if (isNew) keys.push_back(*file.duplicateKey);
        slot->second.push_back(item);
    }
    std::vector<ItemGroup> groups;
    groups.reserve(keys.size());
    for (std::string_view key : keys) groups.push_back(copyGroup(std::string(key), std::move(byKey[key]), kind));
    std::stable_sort(groups.begin(), groups.end(), [](const ItemGroup& a, const ItemGroup& b) {
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        return text::less(a.id, b.id);
    });
    return groups;
}

}  // namespace

ItemKind kindOf(Category category) {
    switch (category) {
        case Category::installers: return ItemKind::installers;
        case Category::old: return ItemKind::old;
        case Category::large: return ItemKind::large;
        case Category::caches: return ItemKind::caches;
        case Category::logs: return ItemKind::logs;
        case Category::builds: return ItemKind::builds;
        case Category::trash: return ItemKind::trash;
        case Category::duplicates: return ItemKind::duplicates;
        case Category::versions: return ItemKind::versions;
        case Category::leftovers: return ItemKind::leftovers;
        case Category::mailAttachments: return ItemKind::mail;
    }
    return ItemKind::large;
}

std::string abbreviatingWithTilde(const std::string& path, const std::string& home) {
    if (home.empty() || home == "/") return path;
    if (path == home) return "~";
    if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
        return "~" + path.substr(home.size());
    return path;
}

ReviewItem buildItem(Candidate candidate, const std::optional<std::string>& root, const std::string& home) {
    ReviewItem item;
    item.kind = kindOf(candidate.category);
    item.id = candidate.id();
    item.title = std::string(lastPathComponent(candidate.url));
    item.detail = detailText(candidate.url, root, home);
    item.date = candidate.modified;
    item.bytes = candidate.effectiveBytes();
    item.sharedBytes = candidate.sharedBytes();
    item.canRemove = candidate.stamp.linkCount == 1;
    if (candidate.duplicateKey)
        item.groupID = candidate.duplicateKey;
    else if (candidate.cacheFolder)
        item.groupID = candidate.cacheFolder;
    item.cloneID = candidate.cloneID;
    item.source = FileSource{std::move(candidate)};
    return item;
}

Results buildResults(std::vector<Candidate> files, const std::optional<std::string>& root, const std::string& home) {
    // The engine groups cache files by folder; its groups are matched with the items by path.
    std::vector<CacheGroup> caches = cacheGroups(files, Category::caches);
    std::vector<CacheGroup> leftovers = cacheGroups(files, Category::leftovers);

    Results results;
    results.items.reserve(files.size());
    for (Candidate& file : files) results.items.push_back(share(buildItem(std::move(file), root, home)));
    files = {};

    std::unordered_map<std::string_view, ItemRef> cacheItems, leftoverItems;
    for (const ItemRef& item : results.items) {
        if (item->kind == ItemKind::caches) cacheItems.try_emplace(*item->filePath(), item);
        if (item->kind == ItemKind::leftovers) leftoverItems.try_emplace(*item->filePath(), item);
    }
    GroupsByKind& groups = results.groups;
    groups[ItemKind::caches] = cacheKindGroups(caches, ItemKind::caches, cacheItems);
    groups[ItemKind::leftovers] = cacheKindGroups(leftovers, ItemKind::leftovers, leftoverItems);
    groups[ItemKind::duplicates] = copyKindGroups(results.items, Category::duplicates, ItemKind::duplicates);
    groups[ItemKind::versions] = copyKindGroups(results.items, Category::versions, ItemKind::versions);
    std::erase_if(groups, [](const auto& entry) { return entry.second.empty(); });
    return results;
}

GroupsByKind buildGroups(const std::vector<Candidate>& files, const std::optional<std::string>& root,
                         const std::string& home) {
    return buildResults(files, root, home).groups;
}

ItemGroup buildGroup(const std::string& key, const std::vector<Candidate>& candidates, ItemKind kind,
                     const std::optional<std::string>& root, const std::string& home) {
    ItemList items;
    for (const Candidate& candidate : candidates) items.push_back(share(buildItem(candidate, root, home)));
    return copyGroup(key, std::move(items), kind);
}

}  // namespace sparvel::ItemBuilder
