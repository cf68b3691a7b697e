/*
 * Maps each category to fixed display text. The returned views point at string literals, so they
 * stay valid for the whole run.
 */
#include "Category.h"

namespace sparvel {

std::string_view label(Category category) {
    switch (category) {
        case Category::installers: return "Installers & archives";
        case Category::old: return "Older files";
        case Category::large: return "Large files";
        case Category::caches: return "App caches";
        case Category::logs: return "Old logs";
        case Category::builds: return "Xcode build cache";
        case Category::trash: return "Trash";
        case Category::duplicates: return "Duplicates";
        case Category::versions: return "Versions";
        case Category::leftovers: return "App leftovers";
        case Category::mailAttachments: return "Mail attachments";
    }
    // Reached only by a value that matches no enumerator, which gets an empty view.
    return {};
}

}  // namespace sparvel
