#include "VersionKey.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "Path.h"
#include "UnicodeText.h"

namespace sparvel {

namespace {

// Extensions of files that can have versions.
constexpr std::array<std::string_view, 40> documentExtensions = {
    "doc",  "docx", "pages", "rtf",  "txt",      "md",       "pdf", "odt",  "xls", "xlsx",
    "numbers", "csv", "ppt", "pptx", "key",      "psd",      "ai",  "sketch", "fig", "indd",
    "afdesign", "afphoto", "xd", "jpg", "jpeg", "png", "heic", "tif", "tiff", "gif",
    "svg",  "mov",  "mp4",   "m4v",  "mp3",      "m4a",      "wav", "aif",  "aiff", "zip",
};

// Files inside dependency, virtual-environment and build folders have no versions.
constexpr std::array<std::string_view, 6> excludedVersionFolders = {
    "node_modules", "Pods", "DerivedData", "site-packages", "venv", "build",
};

// Trailing suffixes that mark a saved state of a document, tried in this order.
constexpr std::array<std::u16string_view, 6> versionSuffixPatterns = {
    u"\\s*\\(\\d+\\)$",
    u"[\\s_-]+copy(\\s*\\d+)?$",
    u"[\\s_-]+(v|ver|version)[\\s_.-]?\\d+([._]\\d+)*$",
    u"[\\s_-]+(final|old|new|backup|edited|draft|latest|revised|rev\\d*)$",
    u"[\\s_-]+\\d{4}[-_.]?\\d{2}[-_.]?\\d{2}([\\s_t-]?\\d{2}[-_.:]?\\d{2}([-_.:]?\\d{2})?)?$",
    u"[\\s_-]+\\d{1,2}$",
};

constexpr size_t minimumBaseCharacters = 3;

using Matchers = std::array<std::unique_ptr<icu::RegexMatcher>, versionSuffixPatterns.size()>;
using Patterns = std::array<std::unique_ptr<icu::RegexPattern>, versionSuffixPatterns.size()>;

// Compiled once; a compiled pattern is immutable and may be shared by threads.
// Never destroyed: threads' matchers refer to it and may outlive static destruction.
const Patterns& compiledPatterns() {
    static const Patterns* const patterns = [] {
        auto* compiled = new Patterns;
        for (size_t i = 0; i < versionSuffixPatterns.size(); ++i) {
            const std::u16string_view source = versionSuffixPatterns[i];
            UErrorCode status = U_ZERO_ERROR;
            (*compiled)[i].reset(icu::RegexPattern::compile(
                icu::UnicodeString(source.data(), static_cast<int32_t>(source.size())), 0, status));
            if (U_FAILURE(status)) (*compiled)[i].reset();
        }
        return compiled;
    }();
    return *patterns;
}

// A matcher keeps its own search state, so every thread has its own set.
Matchers& threadMatchers() {
    thread_local Matchers matchers = [] {
        Matchers made;
        const Patterns& patterns = compiledPatterns();
        for (size_t i = 0; i < patterns.size(); ++i) {
            UErrorCode status = U_ZERO_ERROR;
            if (patterns[i]) made[i].reset(patterns[i]->matcher(status));
            if (U_FAILURE(status)) made[i].reset();
        }
        return made;
    }();
    return matchers;
}

// Bytes that are not UTF-8 travel as lone surrogates and come back as the
// same bytes, so two names that differ only there never share a key.
std::string toUTF8(const icu::UnicodeString& text) {
    return text::utf8KeepingBytes(std::u16string_view(text.getBuffer(), static_cast<size_t>(text.length())));
}

// Position of the dot that starts the name's extension; none when the name
// has no dot after its first character or nothing after its last dot.
std::optional<size_t> extensionDot(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
    return dot;
}

bool isDocumentExtension(std::string_view extension) {
    return std::find(documentExtensions.begin(), documentExtensions.end(), extension) != documentExtensions.end();
}

bool isInExcludedFolder(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        if (std::find(excludedVersionFolders.begin(), excludedVersionFolders.end(), component) !=
            excludedVersionFolders.end()) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Removes the leftmost match of `matcher` from `base` unless it begins at the
// first character; true when something was removed.
bool removeSuffix(icu::RegexMatcher& matcher, icu::UnicodeString& base) {
    matcher.reset(base);
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher.find(0, status) || U_FAILURE(status)) return false;
    const int32_t start = matcher.start(status);
    const int32_t end = matcher.end(status);
    if (U_FAILURE(status) || start <= 0 || end <= start) return false;
    base.remove(start, end - start);
    return true;
}

bool isLineTerminator(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// What a name must look like for each suffix pattern to have a chance, read
// once per pass. Every pattern ends at the end of the name, so most names
// need no search at all. ICU's `$` also matches before a final line
// terminator, so a name ending in one is searched with every pattern.
class SuffixChances {
public:
    explicit SuffixChances(const icu::UnicodeString& base) : base_(base) {
        const UChar32 last = base.isEmpty() ? 0 : base.char32At(base.length() - 1);
        searchAll_ = isLineTerminator(last);
        closingParenthesis_ = last == ')';
        lastIsDigit_ = u_isdigit(last);
        for (int32_t i = 0; lastIsDigit_ && i < base.length(); i = base.moveIndex32(i, 1))
            if (u_isdigit(base.char32At(i))) ++digits_;
    }

    // False only when pattern `index` (in table order) cannot match.
    bool couldMatch(size_t index) const {
        if (searchAll_) return true;
        switch (index) {
            case 0: return closingParenthesis_;                                // counter in parentheses
            case 1: return contains(u"copy");                                  // copy marker
            case 2: return lastIsDigit_ && contains(u"v");                      // version number
            case 3: return endsWithStateWord() || (lastIsDigit_ && contains(u"rev"));  // state word
            case 4: return lastIsDigit_ && digits_ >= 8;                       // date
            default: return lastIsDigit_;                                      // short counter
        }
    }

private:
    bool contains(std::u16string_view text) const {
        return base_.indexOf(text.data(), static_cast<int32_t>(text.size()), 0) >= 0;
    }
    bool endsWithStateWord() const {
        static constexpr std::u16string_view words[] = {u"final",  u"old",   u"new",    u"backup", u"edited",
                                                        u"draft",  u"latest", u"revised", u"rev"};
        for (std::u16string_view word : words)
            if (base_.endsWith(word.data(), static_cast<int32_t>(word.size()))) return true;
        return false;
    }

    const icu::UnicodeString& base_;
    bool searchAll_ = false;
    bool closingParenthesis_ = false;
    bool lastIsDigit_ = false;
    int digits_ = 0;
};

// Passes over every pattern in order until a whole pass removes nothing.
void removeVersionSuffixes(icu::UnicodeString& base) {
    Matchers& matchers = threadMatchers();
    bool removed = true;
    while (removed) {
        removed = false;
        std::optional<SuffixChances> chances;
        for (size_t i = 0; i < matchers.size(); ++i) {
            if (!matchers[i]) continue;
            if (!chances) chances.emplace(base);
            if (chances->couldMatch(i) && removeSuffix(*matchers[i], base)) {
                removed = true;
                chances.reset();  // the name changed
            }
        }
    }
    // The matcher must not keep pointing at a string the caller will change.
    for (auto& matcher : matchers) {
        if (matcher) matcher->reset(icu::UnicodeString());
    }
}

// The platform's whitespace set: the space separators and the tab.
bool isWhitespace(UChar32 c) { return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR; }

void trimWhitespace(icu::UnicodeString& text) {
    int32_t end = text.length();
    while (end > 0) {
        const UChar32 c = text.char32At(end - 1);
        if (!isWhitespace(c)) break;
        end = text.moveIndex32(end, -1);
    }
    int32_t start = 0;
    while (start < end && isWhitespace(text.char32At(start))) start = text.moveIndex32(start, 1);
    text = icu::UnicodeString(text, start, end - start);
}

// True when `text` has at least `wanted` user-perceived characters.
bool hasAtLeastCharacters(const icu::UnicodeString& text, size_t wanted) {
    if (static_cast<size_t>(text.length()) < wanted) return false;
    // Plain ASCII without carriage returns has one character per code unit.
    bool plain = true;
    for (int32_t i = 0; plain && i < text.length(); ++i) plain = text.charAt(i) < 0x80 && text.charAt(i) != u'\r';
    if (plain) return true;
    thread_local const std::unique_ptr<icu::BreakIterator> characters = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> iterator(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(iterator);
    }();
    if (!characters) return static_cast<size_t>(text.countChar32()) >= wanted;
    characters->setText(text);
    size_t counted = 0;
    for (int32_t at = characters->next(); at != icu::BreakIterator::DONE && counted < wanted; at = characters->next()) {
        ++counted;
    }
    characters->setText(icu::UnicodeString());
    return counted >= wanted;
}

}  // namespace

std::optional<std::string> versionKey(const std::string& url) {
    const std::string_view name = lastPathComponent(url);
    const auto dot = extensionDot(name);
    if (!dot) return std::nullopt;
    const std::string extension = text::lowercased(name.substr(*dot + 1));
    if (!isDocumentExtension(extension)) return std::nullopt;
    if (isInExcludedFolder(url)) return std::nullopt;

    const std::u16string lowered = text::utf16KeepingBytes(text::lowercased(name.substr(0, *dot)));
    icu::UnicodeString base(lowered.data(), static_cast<int32_t>(lowered.size()));
    removeVersionSuffixes(base);
    trimWhitespace(base);
    if (!hasAtLeastCharacters(base, minimumBaseCharacters)) return std::nullopt;
    // Canonically equivalent names give byte-equal keys.
    return text::composed(toUTF8(base) + "|" + extension);
}

}  // namespace sparvel
