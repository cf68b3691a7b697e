#pragma once
#include <memory>
#include <string>
#include <string_view>

// Strings (paths, ids, keys) compare as Unicode text: canonically equivalent
// forms are equal, others order by the scalar values of their composed (NFC)
// forms, which for UTF-8 is plain byte order. ASCII strings take a fast path
// with no normalisation.
//
// File names are bytes and need not be UTF-8, so the order is defined on every
// byte string: a string is read as runs of well-formed UTF-8 and single bytes
// outside them. Each run is composed on its own (nothing composes across a
// stray byte); a stray byte orders after every character, stray bytes among
// themselves by value. Two different stray bytes never become equal, and ""
// orders before "\0".
namespace sparvel::text {

// `s` with each well-formed run in NFC and every stray byte kept as it is;
// `s` itself when it is ASCII or already composed.
std::string composed(std::string_view s);

// A byte string whose plain byte order (unsigned, shorter prefix first) is
// the order of `compare`: the composed runs, each stray byte written as 0xFF
// and the byte (0xFF never occurs in UTF-8). For sorting many strings with
// one key each.
std::string sortKey(std::string_view s);

// Negative, zero or positive as `a` orders before, equal to or after `b`.
int compare(std::string_view a, std::string_view b);

inline bool equal(std::string_view a, std::string_view b) { return compare(a, b) == 0; }
inline bool less(std::string_view a, std::string_view b) { return compare(a, b) < 0; }

// `s` in Unicode lowercase: full case mapping without locale rules (a Kelvin
// sign becomes "k"); stray bytes stay as they are, so names that differ only
// there stay different. ASCII takes a fast path.
std::string lowercased(std::string_view s);

// True when the composed form of `s` begins with the composed form of `prefix`.
bool hasPrefix(std::string_view s, std::string_view prefix);

// Comparator for std::sort / std::stable_sort / ordered containers.
struct Less {
    bool operator()(std::string_view a, std::string_view b) const { return less(a, b); }
};

// UTF-16 for text work on names that may hold stray bytes: each stray byte b
// becomes the lone surrogate U+DC00 + b, which no well-formed UTF-8 yields,
// and `utf8KeepingBytes` turns it back into the byte. So distinct names stay
// distinct through lowercasing and pattern matching.
std::u16string utf16KeepingBytes(std::string_view s);
std::string utf8KeepingBytes(std::u16string_view s);

// Locale-independent containment that ignores case and diacritics: ICU string
// search with the root collator at primary strength. Built once per query and
// asked about many texts, so a list is filtered without reopening ICU per row.
class StandardSearch {
public:
    explicit StandardSearch(std::string_view query);
    ~StandardSearch();
    StandardSearch(const StandardSearch&) = delete;
    StandardSearch& operator=(const StandardSearch&) = delete;

    // True when `s` contains the query. An empty query, or one ICU cannot
    // search for, is contained in nothing.
    bool foundIn(std::string_view s) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One-off form of StandardSearch.
bool localizedStandardContains(std::string_view s, std::string_view query);

}  // namespace sparvel::text
