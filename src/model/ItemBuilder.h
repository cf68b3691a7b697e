#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Candidate.h"
#include "ReviewItem.h"
#include "SimulatorScanner.h"

// Turns the scan's candidates into review items and groups. Pure apart from
// cacheFolderName, which may list a folder; runs on the scan's thread.
namespace sparvel::ItemBuilder {

using GroupsByKind = sparvel::GroupsByKind;

// A scan's items, each built once, and the groups, which refer to the same items.
struct Results {
    ItemList items;  // in the engine's order
    GroupsByKind groups;
};

// The kind of the item made from a file of `category`.
ItemKind kindOf(Category category);

// `path` with a leading `home` replaced by "~"; `path` itself otherwise.
std::string abbreviatingWithTilde(const std::string& path, const std::string& home);

// The review item of one candidate. `root` is the chosen scope folder (none
// for the standard locations); `home` is used for the "~" of the detail.
ReviewItem buildItem(Candidate candidate, const std::optional<std::string>& root, const std::string& home);

// One item per file, in order, and the groups of caches, leftovers,
// duplicates and versions over those items; only non-empty kinds are keys.
Results buildResults(std::vector<Candidate> files, const std::optional<std::string>& root, const std::string& home);

// The groups alone (their items built from `files`).

// The review item of a simulator device whose runtime is gone: titled by the
// device's name, its runtime's display name in the detail.
ReviewItem simulatorItem(const SimulatorScanner::UnavailableDevice& found);

// The groups alone (their items built from `files`).
GroupsByKind buildGroups(const std::vector<Candidate>& files, const std::optional<std::string>& root,
                         const std::string& home);

// One duplicates or versions group: items newest first, id "<kind>:<key>".
ItemGroup buildGroup(const std::string& key, const std::vector<Candidate>& candidates, ItemKind kind,
                     const std::optional<std::string>& root, const std::string& home);

}  // namespace sparvel::ItemBuilder
