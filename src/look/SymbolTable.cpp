#include "SymbolTable.h"

#include <array>

namespace sparvel {
namespace {

// Glyphs of the Material Icons font, chosen to read like the symbols they stand for.
constexpr std::array<SymbolGlyph, 44> table = {{
    // The item kinds.
    {"square.stack.3d.up.fill", U'\uE53B'},     // layers
    {"trash.fill", U'\uE872'},                  // delete
    {"doc.on.doc.fill", U'\uE173'},             // file_copy
    {"clock.arrow.2.circlepath", U'\uE889'},    // history
    {"puzzlepiece.extension.fill", U'\uE87B'},  // extension
    {"text.page.fill", U'\uE873'},              // description
    {"hammer.fill", U'\uE869'},                 // build
    {"iphone.gen3", U'\uE325'},                 // phone_iphone
    {"paperclip", U'\uE226'},                   // attach_file
    {"shippingbox.fill", U'\uE1A1'},            // inventory_2
    {"clock.fill", U'\uE8B5'},                  // schedule
    {"doc.fill", U'\uE24D'},                    // insert_drive_file
    {"video.fill", U'\uE04B'},                  // videocam
    {"camera.viewfinder", U'\uE3B4'},           // center_focus_strong
    {"square.on.square.fill", U'\uE3E0'},       // filter_none
    // Components, controls and notices.
    {"checkmark", U'\uE5CA'},                   // check
    {"sparkle", U'\uE65F'},                     // auto_awesome
    {"sparkles", U'\uE65F'},                    // auto_awesome
    {"magnifyingglass", U'\uE8B6'},             // search
    {"sparkle.magnifyingglass", U'\uEA11'},     // saved_search
    {"magnifyingglass.circle.fill", U'\uE8B6', true},  // search, cut out of a filled circle
    {"slider.horizontal.3", U'\uE429'},         // tune
    {"checklist", U'\uE6B1'},                   // checklist
    {"checkmark.seal.fill", U'\uEF76'},         // verified
    {"checkmark.seal", U'\uEF76'},              // verified
    {"checkmark.circle", U'\uE92D'},            // check_circle_outline
    {"xmark.circle", U'\uE888'},                // highlight_off
    {"xmark.circle.fill", U'\uE5C9'},           // cancel
    {"folder", U'\uE2C7'},                      // folder
    {"trash", U'\uE92E'},                       // delete_outline
    {"lock.fill", U'\uE897'},                   // lock
    {"lock.shield", U'\uE32A'},                 // security
    {"chevron.right", U'\uE5CC'},               // chevron_right
    {"chevron.left", U'\uE5CB'},                // chevron_left
    {"rectangle.split.3x1", U'\uE8F3'},         // view_week
    {"info.circle", U'\uE88F'},                 // info_outline
    {"doc.richtext", U'\uEF42'},                // article
    {"eye", U'\uE8F4'},                         // visibility
    {"exclamationmark.triangle.fill", U'\uE002'},  // warning
    {"circle.fill", U'\uE061'},                 // fiber_manual_record
    {"house", U'\uE88A'},                       // home
    {"stop.fill", U'\uE047'},                   // stop
    {"bolt.fill", U'\uEA0B'},                   // bolt
    {"scope", U'\uE1B3'},                       // gps_fixed
}};

}  // namespace

std::span<const SymbolGlyph> symbolTable() { return table; }

namespace {

const SymbolGlyph* entryNamed(std::string_view name) {
    for (const SymbolGlyph& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

std::optional<char32_t> symbolCodePoint(std::string_view name) {
    const SymbolGlyph* entry = entryNamed(name);
    return entry ? std::optional<char32_t>(entry->codePoint) : std::nullopt;
}

bool symbolInFilledCircle(std::string_view name) {
    const SymbolGlyph* entry = entryNamed(name);
    return entry && entry->inFilledCircle;
}

}  // namespace sparvel
