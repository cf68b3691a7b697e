#include "ReviewItem.h"

namespace sparvel {

std::optional<std::string> ReviewItem::fileURL() const {
    if (const auto* file = std::get_if<FileSource>(&source)) return file->candidate.url;
    if (const auto* demo = std::get_if<DemoSource>(&source)) return demo->url;
    return std::nullopt;
}

std::vector<std::string> simulatorIDs(const std::unordered_set<std::string>& udids) {
    std::vector<std::string> ids;
    ids.reserve(udids.size());
    for (const std::string& udid : udids) ids.push_back("sim:" + udid);
    return ids;
}

}  // namespace sparvel
