#include "ItemBuilder.h"

#include <algorithm>

#include "CloneSizes.h"
#include "ItemTotals.h"
#include "Path.h"
#include "SystemPlaces.h"
#include "UnicodeText.h"

namespace sparvel::ItemBuilder {
namespace {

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

std::vector<ItemGroup> cacheKindGroups(const std::vector<Candidate>& files, Category category, ItemKind kind,
                                       const std::optional<std::string>& root, const std::string& home) {
    std::vector<ItemGroup> groups;
    for (const CacheGroup& cache : cacheGroups(files, category)) {
        ItemGroup group{cache.folder, kind, cacheFolderName(cache.folder), {}, cache.bytes};
        for (const Candidate& file : cache.files) group.items.push_back(buildItem(file, root, home));
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<ItemGroup> copyKindGroups(const std::vector<Candidate>& files, Category category, ItemKind kind,
                                      const std::optional<std::string>& root, const std::string& home) {
    std::vector<std::string> keys;  // first-seen order
    std::map<std::string, std::vector<Candidate>> byKey;
    for (const Candidate& file : files) {
        if (file.category != category || !file.duplicateKey) continue;
        auto [slot, isNew] = byKey.try_emplace(*file.duplicateKey);
        if (isNew) keys.push_back(*file.duplicateKey);
        slot->second.push_back(file);
    }
    std::vector<ItemGroup> groups;
    for (const std::string& key : keys) groups.push_back(buildGroup(key, byKey[key], kind, root, home));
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

ReviewItem buildItem(const Candidate& candidate, const std::optional<std::string>& root, const std::string& home) {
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
    item.source = FileSource{candidate};
    item.cloneID = candidate.cloneID;
    return item;
}

ReviewItem simulatorItem(const SimulatorScanner::UnavailableDevice& found) {
    ReviewItem item;
    item.id = "sim:" + found.device.udid;
    item.kind = ItemKind::simulators;
    item.title = found.device.name;
    item.detail = SimulatorScanner::runtimeDisplayName(found.runtime) + " · runtime not installed";
    item.bytes = found.bytes;
    item.date = found.modified;
    item.canRemove = true;
    item.groupID = std::nullopt;
    item.source = SimulatorSource{found.device.udid};
    item.sharedBytes = 0;
    item.cloneID = std::nullopt;
    return item;
}

GroupsByKind buildGroups(const std::vector<Candidate>& files, const std::optional<std::string>& root,
                         const std::string& home) {
    GroupsByKind groups;
    groups[ItemKind::caches] = cacheKindGroups(files, Category::caches, ItemKind::caches, root, home);
    groups[ItemKind::leftovers] = cacheKindGroups(files, Category::leftovers, ItemKind::leftovers, root, home);
    groups[ItemKind::duplicates] = copyKindGroups(files, Category::duplicates, ItemKind::duplicates, root, home);
    groups[ItemKind::versions] = copyKindGroups(files, Category::versions, ItemKind::versions, root, home);
    std::erase_if(groups, [](const auto& entry) { return entry.second.empty(); });
    return groups;
}

ItemGroup buildGroup(const std::string& key, const std::vector<Candidate>& candidates, ItemKind kind,
                     const std::optional<std::string>& root, const std::string& home) {
    ItemGroup group;
    group.kind = kind;
    group.id = std::string(rawValue(kind)) + ":" + key;
    for (const Candidate& candidate : candidates) group.items.push_back(buildItem(candidate, root, home));
    std::stable_sort(group.items.begin(), group.items.end(),
                     [](const ReviewItem& a, const ReviewItem& b) { return a.date > b.date; });
    group.bytes = ItemTotals::reclaimableBytes(group.items);
    if (kind == ItemKind::duplicates && !group.items.empty())
        group.bytes = std::max<int64_t>(0, group.bytes - group.items.front().bytes);
    if (!group.items.empty()) group.name = group.items.front().title;
    return group;
}

}  // namespace sparvel::ItemBuilder
