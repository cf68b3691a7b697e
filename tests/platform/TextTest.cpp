#include <gtest/gtest.h>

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

TEST(UnicodeText, LowercasesWithoutLocaleRules) {
    const std::pair<std::string, std::string> cases[] = {
        {"ReadMe.TXT", "readme.txt"},
        {"", ""},
        {"\xC3\x9C" "ber", "\xC3\xBC" "ber"},  // Ü
        {"Slides.\xE2\x84\xAA" "ey", "slides.key"},  // a Kelvin sign lowercases to an ASCII k
        {"I\xCC\x87", "i\xCC\x87"},                  // no Turkish rules: I stays i
        {"A\xFF", "a\xEF\xBF\xBD"},                  // an ill-formed byte becomes U+FFFD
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

}  // namespace
}  // namespace sparvel
