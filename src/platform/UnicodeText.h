#pragma once
#include <memory>
#include <string>
#include <string_view>

// Strings (paths, ids, keys) compare as Unicode text: canonically equivalent
// forms are equal, others order by the scalar values of their composed (NFC)
// forms, which for UTF-8 is plain byte order. ASCII strings take a fast path
// with no normalisation. Bytes that are not valid UTF-8 are compared as they
// stand, so two different raw names never become equal.
namespace sparvel::text {

// The NFC form of `s`; `s` itself when it is ASCII, already NFC, or not UTF-8.
std::string composed(std::string_view s);

// Negative, zero or positive as `a` orders before, equal to or after `b`.
int compare(std::string_view a, std::string_view b);

inline bool equal(std::string_view a, std::string_view b) { return compare(a, b) == 0; }
inline bool less(std::string_view a, std::string_view b) { return compare(a, b) < 0; }

// `s` in Unicode lowercase: full case mapping without locale rules (a Kelvin
// sign becomes "k"); ill-formed bytes become U+FFFD. ASCII takes a fast path.
std::string lowercased(std::string_view s);

// True when the composed form of `s` begins with the composed form of `prefix`.
bool hasPrefix(std::string_view s, std::string_view prefix);

// Comparator for std::sort / std::stable_sort / ordered containers.
struct Less {
    bool operator()(std::string_view a, std::string_view b) const { return less(a, b); }
};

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
