/*
 * Turns file candidates into review items, then gathers those items into groups. Items must be
 * built first, because grouping reads the candidate that each item keeps in its source. Cache and
 * leftover files are grouped by folder, duplicates and versions by key; files of other kinds
 * appear only in the item list. Simulator devices become items by a separate path and enter none
 * of these groups.
 */
#include "ItemBuilder.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "CloneSizes.h"
#include "ItemTotals.h"
#include "LargestFirst.h"
#include "Path.h"
#include "SystemPlaces.h"
#include "StringIndex.h"
#include "UnicodeText.h"

namespace sparvel::ItemBuilder {
namespace {

// Where the file lies: relative to the scope folder's name when it lies
// under it (a plain prefix test), else its folder with "~" for the home. The
// test and the cut use the same composed forms of both paths, whose lengths
// may differ from the raw ones.
std::string detailText(const std::string& path, const std::optional<std::string>& root, const std::string& home) {
    std::string parent = parentPath(path);
    if (root) {
        const std::string composedParent = text::composed(parent);
        const std::string composedRoot = text::composed(*root);
        // With root "/data/Downloads", a file in "/data/Downloads/Old" reads "Downloads/Old", and
        // one directly in the root reads "Downloads".
        if (composedParent.starts_with(composedRoot))
            return std::string(lastPathComponent(*root)) + composedParent.substr(composedRoot.size());
    }
    return abbreviatingWithTilde(parent, home);
}

// The cache groups of `kind` over built items: grouped by exact folder path
// in order of first appearance, files in item order, then sorted by bytes
// descending and folder path (as the engine's cacheGroups orders them).
std::vector<ItemGroup> cacheKindGroups(const ItemList& items, ItemKind kind) {
    std::vector<ItemGroup> groups;
    // Runs parallel to `groups`: entry i holds the sizes of group i's files.
    std::vector<std::vector<SizeEntry>> sizes;
    StringIndex indexByFolder;
    for (const ItemRef& item : items) {
        if (item->kind != kind) continue;
        const Candidate& file = std::get<FileSource>(item->source).candidate;
        if (!file.cacheFolder) continue;
        // The index gives back the position stored for a known folder, or the offered one for a
        // new folder. A result equal to the current count therefore means that a group has to be
        // appended.
        uint32_t index = indexByFolder.insert(*file.cacheFolder, static_cast<uint32_t>(groups.size()));
        if (index == groups.size()) {
            groups.push_back(ItemGroup{*file.cacheFolder, kind, {}, {}, 0});
            sizes.emplace_back();
        }
        groups[index].items.push_back(item);
        sizes[index].push_back({item->bytes, item->sharedBytes, item->cloneID});
    }
    // Totals need the complete group, as files may share storage with clones. This must come
    // before the sort, which reorders `groups` but not `sizes`.
    for (size_t i = 0; i < groups.size(); ++i) groups[i].bytes = uniqueAllocatedBytes(sizes[i]);
    std::stable_sort(groups.begin(), groups.end(), LargestFirst{});
    for (ItemGroup& group : groups) group.name = cacheFolderName(group.id);
    return groups;
}

// One group of copies over built items: newest first, bytes without the kept copy for duplicates.
ItemGroup copyGroup(const std::string& key, ItemList items, ItemKind kind) {
    ItemGroup group;
    group.kind = kind;
    // The kind in front keeps groups of different kinds apart when they have the same key.
    group.id = std::string(rawValue(kind)) + ":" + key;
    group.items = std::move(items);
    std::stable_sort(group.items.begin(), group.items.end(),
                     [](const ItemRef& a, const ItemRef& b) { return a->date > b->date; });
    group.bytes = ItemTotals::groupBytes(kind, group.items);
    // Relies on the sort above: the front item is the newest, so its title names the group.
    if (!group.items.empty()) group.name = group.items.front()->title;
    return group;
}

std::vector<ItemGroup> copyKindGroups(const ItemList& items, Category category, ItemKind kind) {
    // Views of key strings owned by the candidates inside `items`, which outlives them here. Each
    // is copied to a string of its own when its group is built.
    std::vector<std::string_view> keys;  // first-seen order
    std::vector<ItemList> members;
    StringIndex indexByKey;
    for (const ItemRef& item : items) {
        // Each item must come from a file; std::get throws for a simulator source. The category
        // picks the files, while `kind` only labels the groups.
        const Candidate& file = std::get<FileSource>(item->source).candidate;
        if (file.category != category || !file.duplicateKey) continue;
        uint32_t index = indexByKey.insert(*file.duplicateKey, static_cast<uint32_t>(keys.size()));
        if (index == keys.size()) {
            keys.push_back(*file.duplicateKey);
            members.emplace_back();
        }
        members[index].push_back(item);
    }
    std::vector<ItemGroup> groups;
    groups.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) groups.push_back(copyGroup(std::string(keys[i]), std::move(members[i]), kind));
    std::stable_sort(groups.begin(), groups.end(), LargestFirst{});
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
    // Without this, a home of "/" would turn the path "/" into "~".
    if (home.empty() || home == "/") return path;
    if (path == home) return "~";
    // The slash test keeps sibling folders out: with home "/home/me", "/home/me/x" becomes "~/x",
    // but "/home/mel/x" has "l" at index 8 and stays whole.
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
    // With a second hard link, deleting this name would leave the data reachable under the other
    // one.
    item.canRemove = candidate.stamp.linkCount == 1;
    item.cloneID = candidate.cloneID;
    // The move comes last, since the lines above still read the candidate.
    item.source = FileSource{std::move(candidate)};
    return item;
}

Results buildResults(std::vector<Candidate> files, const std::optional<std::string>& root, const std::string& home) {
    Results results;
    results.items.reserve(files.size());
    for (Candidate& file : files) results.items.push_back(share(buildItem(std::move(file), root, home)));
    // Drops the moved-from candidates; from here on their data lives in the items.
    files = {};

    GroupsByKind& groups = results.groups;
    groups[ItemKind::caches] = cacheKindGroups(results.items, ItemKind::caches);
    groups[ItemKind::leftovers] = cacheKindGroups(results.items, ItemKind::leftovers);
    groups[ItemKind::duplicates] = copyKindGroups(results.items, Category::duplicates, ItemKind::duplicates);
    groups[ItemKind::versions] = copyKindGroups(results.items, Category::versions, ItemKind::versions);
    // The assignments above create an entry for each of the four kinds even without groups, so
    // empty ones go and a kind present here has at least one group.
    std::erase_if(groups, [](const auto& entry) { return entry.second.empty(); });
    return results;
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
    item.source = SimulatorSource{found.device.udid};
    // No clone id and no shared bytes: a device counts with its full size.
    item.sharedBytes = 0;
    item.cloneID = std::nullopt;
    return item;
}

GroupsByKind buildGroups(const std::vector<Candidate>& files, const std::optional<std::string>& root,
                         const std::string& home) {
    // The callee takes its files by value, so the caller's list is copied and stays as it was.
    return buildResults(files, root, home).groups;
}

ItemGroup buildGroup(const std::string& key, const std::vector<Candidate>& candidates, ItemKind kind,
                     const std::optional<std::string>& root, const std::string& home) {
    ItemList items;
    // Input order matters only between equal dates, as copyGroup sorts newest first. Each item
    // keeps the kind of its own category, whatever `kind` the group gets. No candidates give a
    // group without items or name.
    for (const Candidate& candidate : candidates) items.push_back(share(buildItem(candidate, root, home)));
    return copyGroup(key, std::move(items), kind);
}

}  // namespace sparvel::ItemBuilder
