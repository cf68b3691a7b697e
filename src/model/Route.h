#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ItemKind.h"

namespace sparvel {

// A sidebar selection: one kind's list, or the overview (no kind).
struct Route {
    std::optional<ItemKind> kind;

    static Route overview() { return Route{}; }
    static Route of(ItemKind kind) { return Route{kind}; }
    bool operator==(const Route&) const = default;

    // "overview" or the kind's raw value.
    std::string text() const { return kind ? std::string(rawValue(*kind)) : std::string("overview"); }
    // The route that `text` names; none for any other string.
    static std::optional<Route> fromText(std::string_view text) {
        if (text == "overview") return overview();
        if (auto kind = itemKindFromRawValue(text)) return of(*kind);
        return std::nullopt;
    }
};

}  // namespace sparvel
