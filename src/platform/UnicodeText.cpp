#include "UnicodeText.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

}  // namespace

std::string composed(std::string_view s) {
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

namespace {

// The byte at `i`, or 0 past the end.
unsigned char byteAt(std::string_view s, size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

// True when the characters at `i` and `i + 1` are ASCII (or the end): no
// composition or reordering can then reach across position `i`, so the byte
// there decides the order of the composed forms too.
bool settledAt(std::string_view s, size_t i) { return byteAt(s, i) < 0x80 && byteAt(s, i + 1) < 0x80; }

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
    if (settledAt(a, i) && settledAt(b, i)) return sign(int(byteAt(a, i)) - int(byteAt(b, i)));
    return sign(composed(a).compare(composed(b)));
}

bool hasPrefix(std::string_view s, std::string_view prefix) {
    const size_t i = firstDifference(s, prefix);
    if (i == prefix.size() && byteAt(s, i) < 0x80) return true;
    if (i < prefix.size() && settledAt(s, i) && settledAt(prefix, i)) return false;
    const std::string cs = composed(s);
    const std::string cp = composed(prefix);
    return std::string_view(cs).substr(0, cp.size()) == cp;
}

}  // namespace sparvel::text
