#include "UnicodeText.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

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

int compare(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    const std::string ca = composed(a);
    const std::string cb = composed(b);
    const int c = ca.compare(cb);
    return c < 0 ? -1 : (c == 0 ? 0 : 1);
}

bool hasPrefix(std::string_view s, std::string_view prefix) {
    if (isAscii(s) && isAscii(prefix)) return s.substr(0, prefix.size()) == prefix;
    const std::string cs = composed(s);
    const std::string cp = composed(prefix);
    return std::string_view(cs).substr(0, cp.size()) == cp;
}

}  // namespace sparvel::text
