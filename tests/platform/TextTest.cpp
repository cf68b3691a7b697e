#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string_view>
#include <tuple>

#include "ByteCount.h"
#include "UnicodeText.h"

namespace sparvel {
namespace {

TEST(UnicodeText, CanonicallyEquivalentFormsAreEqual) {
    const std::string composed = "/Users/u/Caf\xC3\xA9";     // é as one scalar
    const std::string decomposed = "/Users/u/Cafe\xCC\x81";  // e + combining acute
    EXPECT_TRUE(text::equal(composed, decomposed));
    EXPECT_EQ(text::compare(composed, decomposed), 0);
    EXPECT_TRUE(text::hasPrefix(decomposed + "/x", composed + "/"));
    EXPECT_FALSE(text::hasPrefix("/t/e\xCC\x81x", "/t/e"));  // the e is part of an é
    EXPECT_TRUE(text::hasPrefix("/t/ex", "/t/e"));
    EXPECT_FALSE(text::hasPrefix("/t/e", "/t/ex"));
}

TEST(UnicodeText, OrdersByScalarValues) {
    struct Case {
        std::string a, b;
        int expected;
    };
    const Case cases[] = {
        {"/a/x", "dup:/a/x", -1},       // the slash sorts before letters
        {"B", "a", -1},                 // capitals first
        {"z", "\xC3\xA9", -1},          // U+00E9 after ASCII
        {"\xC3\xA9", "\xF0\x9F\x98\x80", -1},
        {"same", "same", 0},
        {"xe\xCC\x81", "xf", 1},      // decomposed é still sorts after f
        {"ab", "ab\xCC\x81", -1},

    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(text::compare(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(UnicodeText, InvalidUtf8ComparesByBytesAndNeverMerges) {
    const std::string a = "name\xFF";
    const std::string b = "name\xFE";
    EXPECT_FALSE(text::equal(a, b));
    EXPECT_EQ(text::composed(a), a);
}

TEST(UnicodeText, StrayBytesHaveOneFixedPlaceAfterEveryCharacter) {
    struct Case {
        std::string a, b;
        int expected;
    };
    const Case cases[] = {
        {"", std::string(1, '\0'), -1},
        {"a", std::string("a\0", 2), -1},
        {"\xFF", "\xFE", 1},                             // stray bytes by value
        {"\xF4\x8F\xBF\xBF", "\x80", -1},             // U+10FFFF, the last character, before any stray byte
        {"a\xFF", "ab", 1},
        {"/h/f", "/h/e\xCC\x81/a", -1},                  // decomposed é after f
        {"/h/e\xCC\x81/a", "/h/e\xCC\x81/zz\xFF", -1},
        {"/h/f", "/h/e\xCC\x81/zz\xFF", -1},            // the stray byte does not make the é an e
        {"e\xCC\x81\xFF", "\xC3\xA9\xFF", 0},         // runs compose on their own
        {"e\xFF\xCC\x81", "\xC3\xA9\xFF", -1},        // nothing composes across a stray byte
        {"\xE0\xA4", "\xE0\xA4\x95", 1},              // a cut-off character is two stray bytes
        {"\xE0\xA5\x98\xFF", "\xE0\xA4\x95\xE0\xA4\xBC\xFF", 0},  // U+0958 grows under NFC
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::compare(c.a, c.b), c.expected) << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
        EXPECT_EQ(text::compare(c.b, c.a), -c.expected) << testing::PrintToString(c.b) << " vs " << testing::PrintToString(c.a);
    }
    EXPECT_EQ(text::composed("/u/\xE0\xA5\x98/\xFF"), "/u/\xE0\xA4\x95\xE0\xA4\xBC/\xFF");
    EXPECT_TRUE(text::hasPrefix("/u/\xE0\xA5\x98/\xFF", "/u/\xE0\xA4\x95\xE0\xA4\xBC"));
}

TEST(UnicodeText, KeepingBytesRoundTripsEveryString) {
    for (const std::string& s : {std::string("plain"), std::string("Caf\xC3\xA9 \xFF\xFE (2)"),
                                std::string("\xE0\xA4"), std::string("\xED\xA0\x80"), std::string("\xF0\x9F\x98\x80\x80")}) {
        EXPECT_EQ(text::utf8KeepingBytes(text::utf16KeepingBytes(s)), s) << testing::PrintToString(s);
    }
}

// Random byte strings from pieces that meet the fast byte path and the
// normalising path at every kind of boundary: ASCII, NUL, combining marks
// that compose or reorder, characters that grow under NFC, cut-off
// sequences, stray bytes. Triples share prefixes often, as paths do.
class RandomText {
public:
    explicit RandomText(uint32_t seed) : random_(seed) {}

    std::string next(const std::string& after = {}) {
        std::string s = after.substr(0, pick(after.size() + 1));
        const size_t pieces = pick(6);
        for (size_t i = 0; i < pieces; ++i) {
            if (pick(8) == 0) {
                s += static_cast<char>(pick(256));
                continue;
            }
            s += pieces_[pick(pieces_.size())];
        }
        return s;
    }

private:
    size_t pick(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random_); }

    std::mt19937 random_;
    const std::array<std::string_view, 20> pieces_ = {
        "a", "e", "f", "/", std::string_view("\0", 1), "A",
        "\xCC\x81",          // combining acute (composes with e and A)
        "\xCC\xA3",          // combining dot below (reorders before the acute)
        "\xC3\xA9",          // é
        "\xE0\xA5\x98",     // U+0958, two characters in NFC
        "\xE0\xA4\x95",     // U+0915
        "\xE0\xA4\xBC",     // U+093C nukta
        "\xF0\x9F\x98\x80", "\xE2\x84\xAA",  // an emoji; the Kelvin sign, K in NFC
        "\xFF", "\xFE", "\x80",
        "\xE0\xA4", "\xC3",  // cut off
        "\xED\xA0\x80",     // an encoded surrogate: three stray bytes
    };
};

int sign(int value) { return (value > 0) - (value < 0); }

TEST(UnicodeText, TheOrderIsTotalOnEveryByteString) {
    RandomText random(20261217);
    for (int round = 0; round < 20000; ++round) {
        const std::string a = random.next();
        const std::string b = random.next(a);
        const std::string c = random.next(round % 2 ? a : b);
        const auto show = [&] {
            return testing::PrintToString(a) + " " + testing::PrintToString(b) + " " + testing::PrintToString(c);
        };
        const int ab = text::compare(a, b);
        const int bc = text::compare(b, c);
        const int ac = text::compare(a, c);
        ASSERT_EQ(text::compare(a, a), 0) << show();
        ASSERT_EQ(sign(ab), -sign(text::compare(b, a))) << show();
        ASSERT_EQ(sign(ac), -sign(text::compare(c, a))) << show();
        if (ab <= 0 && bc <= 0) {
            ASSERT_LE(ac, 0) << show();
        }
        if (ab >= 0 && bc >= 0) {
            ASSERT_GE(ac, 0) << show();
        }
        if (ab == 0 && bc == 0) {
            ASSERT_EQ(ac, 0) << show();
        }
        // The fast path agrees with the keys, and equal means equal keys.
        ASSERT_EQ(sign(ab), sign(text::sortKey(a).compare(text::sortKey(b)))) << show();
        ASSERT_EQ(ab == 0, text::composed(a) == text::composed(b)) << show();
        ASSERT_EQ(text::composed(text::composed(a)), text::composed(a)) << show();
        ASSERT_EQ(text::hasPrefix(b, a), std::string_view(text::composed(b)).starts_with(text::composed(a))) << show();
        ASSERT_EQ(text::utf8KeepingBytes(text::utf16KeepingBytes(a)), a) << show();
    }
}

TEST(UnicodeText, LowercasesWithoutLocaleRules) {
    const std::pair<std::string, std::string> cases[] = {
        {"ReadMe.TXT", "readme.txt"},
        {"", ""},
        {"\xC3\x9C" "ber", "\xC3\xBC" "ber"},  // Ü
        {"Slides.\xE2\x84\xAA" "ey", "slides.key"},  // a Kelvin sign lowercases to an ASCII k
        {"I\xCC\x87", "i\xCC\x87"},                  // no Turkish rules: I stays i
        {"A\xFF", "a\xFF"},                            // a stray byte stays as it is
        {"\xC3\x89\xFE\xC3\x89", "\xC3\xA9\xFE\xC3\xA9"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text::lowercased(text), expected) << text;
}

TEST(UnicodeText, StandardContainsIgnoresCaseAndDiacritics) {
    struct Case {
        std::string text, query;
        bool expected;
    };
    const Case cases[] = {
        {"Library/Caches/Slack", "slack", true},
        {"R\xC3\xA9sum\xC3\xA9.pdf", "resume", true},          // diacritics ignored
        {"Resume.pdf", "R\xC3\xA9SUM\xC3\xA9", true},          // both ways, and case
        {"Cafe\xCC\x81 notes", "caf\xC3\xA9", true},           // canonically equivalent forms
        {"~/Downloads", "downloads", true},
        {"~/Downloads", "uploads", false},
        {"abc", "abcd", false},
        {"anything", "", false},                              // callers keep everything for an empty query
        {"", "a", false},
        {"name\xFF.txt", "name", true},                        // a stray byte does not hide the rest
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::localizedStandardContains(c.text, c.query), c.expected) << c.text << " / " << c.query;

    const text::StandardSearch search("photo");
    EXPECT_TRUE(search.foundIn("My Photos"));
    EXPECT_FALSE(search.foundIn("Documents"));
    EXPECT_TRUE(search.foundIn("PHOTO"));  // the same search serves many texts
}

TEST(UnicodeText, StandardContainsAnswersPlainAsciiAsIcuDoes) {
    // A snowman after the text sends it through ICU; it can never be part of an ASCII match.
    const std::string snowman = "\xE2\x98\x83";
    const std::string texts[] = {"Report (2).txt", "~/Library/Caches/com.apple.Safari", "a-b_c d.e", "MiXeD CaSe 42",
                                 "x+y=z; [1,2] {3} | ~ ^ ` @ # $ % & * ? ! ' \"", "   ", "tab-less"};
    const std::string queries[] = {"report (2", "CACHES/COM", "b_c", "-", " ", "case 4", "42", "[1,2]", "{3} |",
                                   "' \"", "@ #", "safari.", "zzz", "a-b_c d.e!", "T"};
    for (const std::string& query : queries) {
        const text::StandardSearch search(query);
        for (const std::string& t : texts)
            EXPECT_EQ(search.foundIn(t), search.foundIn(t + snowman)) << t << " / " << query;
    }
}

TEST(ByteCount, FileStyle) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "Zero KB"},           {1, "1 byte"},         {2, "2 bytes"},       {999, "999 bytes"},
        {1000, "1 KB"},           {1499, "1 KB"},        {1500, "2 KB"},       {999999, "1 MB"},
        {1500000, "1.5 MB"},      {3000000, "3 MB"},     {1234567890, "1.23 GB"}, {2000000000000, "2 TB"},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(formatByteCount(bytes), expected) << bytes;
}

TEST(ByteCount, TheGivenDecimalSeparatorStandsBeforeTheFraction) {
    const std::tuple<int64_t, const char*, const char*> cases[] = {
        {1'500'000, ",", "1,5 MB"},      {1'500'000, ".", "1.5 MB"},     {1'234'567'890, ",", "1,23 GB"},
        {3'000'000, ",", "3 MB"},        {1'200'000'000, ",", "1,2 GB"}, {-2'500'000, ",", "-2,5 MB"},
        {1'500, ",", "2 KB"},            {999, ",", "999 bytes"},        {1'500'000, "\u066b", "1\u066b5 MB"},
    };
    for (const auto& [bytes, separator, expected] : cases)
        EXPECT_EQ(formatByteCount(bytes, separator), expected) << bytes << " with " << separator;
}

}  // namespace
}  // namespace sparvel
