#include "ReviewItem.h"

namespace sparvel {

std::optional<std::string> ReviewItem::fileURL() const {
    if (const auto* file = std::get_if<FileSource>(&source)) return file->candidate.url;
    if (const auto* demo = std::get_if<DemoSource>(&source)) return demo->url;
    return std::nullopt;
}

}  // namespace sparvel
