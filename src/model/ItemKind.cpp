/*
 * Answers what texts belong to a review item's kind and which sets of kinds it is in, from
 * constant data only. The text functions read one row of a table, picked by the kind's numeric
 * value, so table and enum depend on sharing one order. The way back from a raw name walks the
 * listed kinds and compares each one's raw text, while the yes-or-no questions search the short
 * lists declared beside the enum.
 */
#include "ItemKind.h"

#include <algorithm>

namespace sparvel {
namespace {

// Views of string literals, so a returned text stays valid for the whole run.
struct KindTexts {
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
    std::string_view blurb;
};

// The row number is the only link to the enum: `builds` has value 6 and reads the seventh row.
// Swapping two rows swaps the texts of two kinds and still compiles, and a missing row leaves
// empty texts at the end.
constexpr std::array<KindTexts, 15> kindTexts = {{
    {"caches", "App Caches", "square.stack.3d.up.fill",
     "Data apps keep to load faster, including sandboxed apps. Most of it is rebuilt when needed."},
    {"trash", "Trash", "trash.fill", "Items already in the Trash. Removing them here deletes them permanently."},
    {"duplicates", "Duplicates", "doc.on.doc.fill",
     "Identical files over 1 MB, matched by their content, not just their name. Keep one copy of each."},
    {"versions", "Versions", "clock.arrow.2.circlepath",
     "The same document saved more than once, like \u201CReport (2)\u201D or \u201CReport final\u201D. Compare them and "
     "keep the one you need."},
    {"leftovers", "App Leftovers", "puzzlepiece.extension.fill",
     "Support files from apps that are no longer installed and haven\u2019t been touched in 30 days."},
    {"logs", "Old Logs", "text.page.fill", "Diagnostic logs older than 30 days."},
    {"builds", "Xcode Builds", "hammer.fill", "Xcode DerivedData older than 30 days. Rebuilt on the next build."},
    {"simulators", "Old Simulators", "iphone.gen3",
     "iOS simulators whose iOS version is no longer installed, so they can\u2019t start."},
    {"mail", "Mail Attachments", "paperclip",
     "Attachments Mail saved when you opened them. The originals stay in your mail."},
    {"installers", "Installers & Archives", "shippingbox.fill",
     "Disk images and archives in Downloads older than 30 days."},
    {"old", "Older Files", "clock.fill", "Files over 1 MB you haven\u2019t changed in six months."},
    {"large", "Large Files", "doc.fill", "Files over 100 MB."},
    {"videos", "Large Videos", "video.fill", "Videos over 50 MB in your library."},
    {"screenshots", "Screenshots", "camera.viewfinder", "Every screenshot in your library."},
    {"similar", "Similar Shots", "square.on.square.fill",
     "Photos taken within two seconds of another shot at the same size. The first of each set is kept out of this "
     "list."},
}};

// The index is not checked, so `kind` must be one of the declared values.
const KindTexts& texts(ItemKind kind) { return kindTexts[static_cast<size_t>(kind)]; }

template <size_t N>
bool contains(const std::array<ItemKind, N>& list, ItemKind kind) {
    return std::find(list.begin(), list.end(), kind) != list.end();
}

}  // namespace

std::string_view rawValue(ItemKind kind) { return texts(kind).raw; }
std::string_view title(ItemKind kind) { return texts(kind).title; }
std::string_view symbol(ItemKind kind) { return texts(kind).symbol; }
std::string_view blurb(ItemKind kind) { return texts(kind).blurb; }

// The match is exact, case included: "logs" gives a kind, "Logs" gives none.
std::optional<ItemKind> itemKindFromRawValue(std::string_view raw) {
    for (ItemKind kind : allItemKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

bool isEstimated(ItemKind kind) { return contains(estimatedKinds, kind); }
bool isGrouped(ItemKind kind) { return contains(groupedKinds, kind); }
bool isCopyKind(ItemKind kind) { return contains(copyKinds, kind); }

}  // namespace sparvel
