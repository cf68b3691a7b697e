#include "UnicodeText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/usearch.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace sparvel::text {
namespace {

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// UTF-16 form of valid UTF-8, or nothing for ill-formed input.
bool toUtf16(std::string_view s, std::vector<UChar>& out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, s.data(), static_cast<int32_t>(s.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
    out.resize(static_cast<size_t>(length) + 1);
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, s.data(),
                  static_cast<int32_t>(s.size()), &status);
    if (U_FAILURE(status)) return false;
    out.resize(static_cast<size_t>(length));
    return true;
}

// Calls `onRun` with each maximal run of well-formed UTF-8 and `onByte` with
// each byte outside them, in order. A byte that begins no well-formed
// character is stray, as is every byte of a cut-off or overlong sequence.
template <typename OnRun, typename OnByte>
void forEachRun(std::string_view s, OnRun&& onRun, OnByte&& onByte) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    size_t runStart = 0;
    size_t at = 0;
    while (at < s.size()) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const size_t start = at;
        // Never more than four bytes are read, so the length fits an int32_t.
        const auto length = static_cast<int32_t>(std::min<size_t>(s.size() - start, 4));
        int32_t offset = 0;
        UChar32 c = 0;
        U8_NEXT(bytes + start, offset, length, c);
        at = start + static_cast<size_t>(offset);
        if (c >= 0) continue;
        if (start > runStart) onRun(s.substr(runStart, start - runStart));
        for (size_t i = start; i < at; ++i) onByte(bytes[i]);
        runStart = at;
    }
    if (runStart < s.size()) onRun(s.substr(runStart));
}

// UTF-16 form of `s` with each ill-formed sequence replaced by U+FFFD.
void toUtf16Lenient(std::string_view s, std::vector<UChar>& out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, s.data(), static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &status);
    out.resize(static_cast<size_t>(length) + 1);
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, s.data(),
                         static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
}

// The NFC form of well-formed UTF-8.
std::string composedRun(std::string_view s) {
    if (isAscii(s)) return std::string(s);
    std::vector<UChar> utf16;
    if (!toUtf16(s, utf16)) return std::string(s);
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return std::string(s);
    const auto length = static_cast<int32_t>(utf16.size());
    if (unorm2_isNormalized(nfc, utf16.data(), length, &status) && U_SUCCESS(status))
        return std::string(s);
    status = U_ZERO_ERROR;
    std::vector<UChar> normal(utf16.size() * 3 + 4);
    int32_t normalLength =
        unorm2_normalize(nfc, utf16.data(), length, normal.data(), static_cast<int32_t>(normal.size()), &status);
    if (U_FAILURE(status)) return std::string(s);
    std::string result(static_cast<size_t>(normalLength) * 3 + 4, '\0');
    int32_t resultLength = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(result.data(), static_cast<int32_t>(result.size()), &resultLength, normal.data(), normalLength,
                &status);
    if (U_FAILURE(status)) return std::string(s);
    result.resize(static_cast<size_t>(resultLength));
    return result;
}

// The runs composed, each stray byte written by `writeByte`.
template <typename WriteByte>
std::string composedWith(std::string_view s, WriteByte&& writeByte) {
    if (isAscii(s)) return std::string(s);
    std::string result;
    forEachRun(
        s, [&](std::string_view run) { result += composedRun(run); },
        [&](uint8_t byte) { writeByte(result, byte); });
    return result;
}

// The key's mark before a stray byte: 0xFF begins no UTF-8 character, so it
// sorts after every character's first byte.
constexpr char strayByteMark = '\xFF';

}  // namespace

std::string composed(std::string_view s) {
    return composedWith(s, [](std::string& out, uint8_t byte) { out += static_cast<char>(byte); });
}

std::string sortKey(std::string_view s) {
    return composedWith(s, [](std::string& out, uint8_t byte) {
        out += strayByteMark;
        out += static_cast<char>(byte);
    });
}

std::u16string utf16KeepingBytes(std::string_view s) {
    std::u16string result;
    result.reserve(s.size());
    forEachRun(
        s,
        [&](std::string_view run) {
            std::vector<UChar> utf16;
            if (toUtf16(run, utf16)) result.append(utf16.begin(), utf16.end());
        },
        [&](uint8_t byte) { result += static_cast<char16_t>(0xDC00 + byte); });
    return result;
}

std::string utf8KeepingBytes(std::u16string_view s) {
    std::string result;
    result.reserve(s.size());
    const auto length = static_cast<int32_t>(s.size());
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U16_NEXT(s.data(), at, length, c);
        if (c >= 0xDC80 && c <= 0xDCFF) {
            result += static_cast<char>(c - 0xDC00);
            continue;
        }
        if (U_IS_SURROGATE(c)) c = 0xFFFD;
        uint8_t bytes[U8_MAX_LENGTH];
        int32_t written = 0;
        U8_APPEND_UNSAFE(bytes, written, c);  // c is a scalar value here
        result.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(written));
    }
    return result;
}

std::string lowercased(std::string_view s) {
    std::string lower;
    if (isAscii(s)) {
        lower = s;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return lower;
    }
    const std::u16string utf16 = utf16KeepingBytes(s);
    icu::UnicodeString text(utf16.data(), static_cast<int32_t>(utf16.size()));
    text.toLower(icu::Locale::getRoot());
    return utf8KeepingBytes(std::u16string_view(text.getBuffer(), static_cast<size_t>(text.length())));
}

namespace {

// The byte at `i`, or 0 past the end.
unsigned char byteAt(std::string_view s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

// True when the character at `i` is ASCII and the next one is ASCII too or
// the end: nothing before `i` can compose with or reorder across it (no
// composition takes an ASCII character second), and nothing after it
// composes with it, so it is a unit of the composed form by itself.
bool standsAlone(std::string_view s, size_t i) { return i < s.size() && byteAt(s, i) < 0x80 && byteAt(s, i + 1) < 0x80; }

// Paths share long beginnings, so the bytes are compared eight at a time
// until the first word that differs.
size_t firstDifference(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + sizeof(uint64_t) <= common; i += sizeof(uint64_t)) {
            uint64_t x = 0;
            uint64_t y = 0;
            std::memcpy(&x, a.data() + i, sizeof x);
            std::memcpy(&y, b.data() + i, sizeof y);
            if (x != y) return i + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
        }
    }
    while (i < common && a[i] == b[i]) ++i;
    return i;
}

int sign(int value) { return value < 0 ? -1 : (value == 0 ? 0 : 1); }

}  // namespace

int compare(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    const size_t i = firstDifference(a, b);
    // One is a prefix of the other and the longer goes on with an ASCII
    // character, which starts a new unit: the shorter comes first.
    if (i == a.size() && byteAt(b, i) < 0x80) return -1;
    if (i == b.size() && byteAt(a, i) < 0x80) return 1;
    if (standsAlone(a, i) && standsAlone(b, i)) return sign(int(byteAt(a, i)) - int(byteAt(b, i)));
    return sign(sortKey(a).compare(sortKey(b)));
}

bool hasPrefix(std::string_view s, std::string_view prefix) {
    const size_t i = firstDifference(s, prefix);
    if (i == prefix.size() && (i == s.size() || byteAt(s, i) < 0x80)) return true;
    // `s` ends, or both go on with different characters that stand alone.
    if (i == s.size() && byteAt(prefix, i) < 0x80) return false;
    if (standsAlone(s, i) && standsAlone(prefix, i)) return false;
    const std::string cs = composed(s);
    const std::string cp = composed(prefix);
    return std::string_view(cs).starts_with(cp);
}

}  // namespace sparvel::text

namespace sparvel::text {

namespace {

// Printable ASCII only: there the root collator at primary strength tells letters apart by case
// alone, so containment is a case-insensitive byte search.
bool isPrintableAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool containsIgnoringAsciiCase(std::string_view s, std::string_view lowerQuery) {
    auto found = std::search(s.begin(), s.end(), lowerQuery.begin(), lowerQuery.end(),
                             [](char a, char b) { return lowerAscii(a) == b; });
    return found != s.end();
}

}  // namespace

struct StandardSearch::State {
    std::optional<std::string> asciiPattern;  // the lowercased query when it is printable ASCII
    std::vector<UChar> pattern;
    UCollator* collator = nullptr;
    UStringSearch* search = nullptr;
    mutable std::vector<UChar> text;

    ~State() {
        if (search) usearch_close(search);
        if (collator) ucol_close(collator);
    }
};

StandardSearch::StandardSearch(std::string_view query) : state_(std::make_unique<State>()) {
    if (!query.empty() && isPrintableAscii(query)) {
        std::string lower(query);
        std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
        state_->asciiPattern = std::move(lower);
    }
    toUtf16Lenient(query, state_->pattern);
    if (state_->pattern.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    state_->collator = ucol_open("", &status);
    if (U_FAILURE(status)) return;
    ucol_setStrength(state_->collator, UCOL_PRIMARY);
    // A placeholder text: ICU refuses an empty one when the search is opened.
    static const UChar placeholder[] = {u' '};
    state_->search = usearch_openFromCollator(state_->pattern.data(), static_cast<int32_t>(state_->pattern.size()),
                                              placeholder, 1, state_->collator, nullptr, &status);
    if (U_FAILURE(status)) {
        if (state_->search) usearch_close(state_->search);
        state_->search = nullptr;
    }
}

StandardSearch::~StandardSearch() = default;

bool StandardSearch::foundIn(std::string_view s) const {
    if (!state_->search || s.empty()) return false;
    // Most names and folders are plain ASCII: those skip ICU.
    if (state_->asciiPattern && isPrintableAscii(s)) return containsIgnoringAsciiCase(s, *state_->asciiPattern);
    toUtf16Lenient(s, state_->text);
    if (state_->text.empty()) return false;
    UErrorCode status = U_ZERO_ERROR;
    usearch_setText(state_->search, state_->text.data(), static_cast<int32_t>(state_->text.size()), &status);
    if (U_FAILURE(status)) return false;
    int32_t match = usearch_first(state_->search, &status);
    return U_SUCCESS(status) && match != USEARCH_DONE;
}

bool localizedStandardContains(std::string_view s, std::string_view query) {
    return StandardSearch(query).foundIn(s);
}

}  // namespace sparvel::text
