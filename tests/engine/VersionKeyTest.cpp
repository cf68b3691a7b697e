#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "VersionKey.h"

namespace sparvel {
namespace {

struct KeyCase {
    const char* path;
    std::optional<std::string> key;
};

void expectKeys(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(versionKey(c.path), c.key);
    }
}

TEST(VersionKey, SuffixesOfSavedStatesAreRemoved) {
    expectKeys({
        {"/u/Docs/Report (2).docx", "report|docx"},
        {"/u/Docs/report copy.docx", "report|docx"},
        {"/u/Docs/report copy 3.docx", "report|docx"},
        {"/u/Docs/report-copy2.docx", "report|docx"},
        // The state word goes in the first pass, the version number in the second.
        {"/u/Docs/Report_v2_final.DOCX", "report|docx"},
        {"/u/Docs/Report 2024-03-05.docx", "report|docx"},
        {"/u/Docs/report_20240305t1530.pdf", "report|pdf"},
        {"/u/Docs/report 2024.03.05 15:30:12.pdf", "report|pdf"},
        {"/u/Docs/report_ver.1.2.pages", "report|pages"},
        {"/u/Docs/report version 3.key", "report|key"},
        {"/u/Docs/report-revised.txt", "report|txt"},
        {"/u/Docs/report rev12.txt", "report|txt"},
        {"/u/Docs/report 12.txt", "report|txt"},
        {"/u/Docs/report.txt", "report|txt"},
        // Several suffixes stacked, removed over repeated passes.
        {"/u/Docs/Budget final (3) copy.xlsx", "budget|xlsx"},
        {"/u/Docs/budget_v1.2_draft 7 (2).xlsx", "budget|xlsx"},
        {"/u/Docs/plan ver.1.2 copy 3.txt", "plan|txt"},
        {"/u/Docs/report \u0662.txt", "report|txt"},          // a digit beyond ASCII is still a digit
        {"/u/Docs/report_\u0661\u0662.txt", "report|txt"},
        {"/u/Docs/memo (2)\n.txt", "memo\n|txt"},            // `$` also matches before a final line break
    });
}

TEST(VersionKey, WhatStaysPartOfTheName) {
    expectKeys({
        // Four digits are no short counter.
        {"/u/Pictures/img_1234.jpg", "img_1234|jpg"},
        // A suffix needs a separator before it.
        {"/u/Docs/reportfinal.md", "reportfinal|md"},
        {"/u/Docs/reportv2.md", "reportv2|md"},
        // Inner whitespace stays; only the ends are trimmed.
        {"/u/Docs/annual  report (1).md", "annual  report|md"},
        // A match at the very start is never removed.
        {"/u/Docs/(12).txt", "(12)|txt"},
        {"/u/Docs/ (12).txt", "(12)|txt"},
        {"/u/Docs/copy.txt", "copy|txt"},
    });
}

TEST(VersionKey, NoKeyForShortNamesOtherExtensionsAndExcludedFolders) {
    expectKeys({
        {"/u/Docs/a (2).txt", std::nullopt},
        {"/u/Docs/ab.txt", std::nullopt},
        {"/u/Docs/abc.txt", "abc|txt"},
        {"/u/Docs/archive.tar.gz", std::nullopt},
        {"/u/Docs/README", std::nullopt},
        {"/u/Docs/.txt", std::nullopt},
        {"/u/Docs/notes.", std::nullopt},
        {"/u/Code/build/notes.TXT", std::nullopt},
        {"/u/Code/app/node_modules/pkg/notes.txt", std::nullopt},
        {"/u/Code/Pods/notes.txt", std::nullopt},
        {"/u/Code/DerivedData/notes.txt", std::nullopt},
        {"/u/lib/site-packages/notes.txt", std::nullopt},
        {"/u/venv/notes.txt", std::nullopt},
        // Folder names are compared exactly, case included.
        {"/u/Code/Build/notes.TXT", "notes|txt"},
        {"/u/Code/builds/notes.txt", "notes|txt"},
        {"/u/Code/mybuild/notes.txt", "notes|txt"},
    });
}

TEST(VersionKey, CountsCharactersNotBytesAndLowercasesUnicode) {
    expectKeys({
        // Three characters, six bytes.
        {"/u/Docs/\xC3\xA9t\xC3\xA9 (2).txt", "\xC3\xA9t\xC3\xA9|txt"},
        // Two characters in four bytes have too few.
        {"/u/Docs/\xC3\xA9\xC3\xA9 (2).txt", std::nullopt},
        // A decomposed e + acute is one character; two of them are too few.
        {"/u/Docs/e\xCC\x81" "e\xCC\x81 (2).txt", std::nullopt},
        // Unicode lowercasing: capital E acute, Greek capital sigma.
        {"/u/Docs/\xC3\x89T\xC3\x89 Final.PDF", "\xC3\xA9t\xC3\xA9|pdf"},
        {"/u/Docs/\xCE\xA3\xCE\xA3\xCE\xA3.txt", "\xCF\x83\xCF\x83\xCF\x82|txt"},
        // Unicode digits and a no-break space count as digits and whitespace.
        {"/u/Docs/report\xC2\xA0(\xD9\xA3).txt", "report|txt"},
    });
}

TEST(VersionKey, CanonicallyEquivalentNamesGiveEqualKeys) {
    EXPECT_EQ(versionKey("/u/Docs/Re\xCC\x81sume\xCC\x81 v2.pdf"), versionKey("/u/Docs/R\xC3\xA9sum\xC3\xA9.pdf"));
    EXPECT_EQ(versionKey("/u/Docs/R\xC3\xA9sum\xC3\xA9.pdf"), "r\xC3\xA9sum\xC3\xA9|pdf");
}

TEST(VersionKey, BytesThatAreNotUtf8StayDistinctInTheKey) {
    expectKeys({
        {"/u/Docs/Report\xFF (2).docx", "report\xFF|docx"},
        {"/u/Docs/Report\xFE (3).docx", "report\xFE|docx"},
        {"/u/Docs/report\xFF final.docx", "report\xFF|docx"},
        {"/u/Docs/\xC3\x89T\xC3\x89\xE0\xA4 copy.txt", "\xC3\xA9t\xC3\xA9\xE0\xA4|txt"},  // a cut-off character
        {"/u/Docs/\xFF\xFE (2).txt", std::nullopt},  // two stray bytes are two characters
        {"/u/Docs/\xFF\xFE\xFD (2).txt", "\xFF\xFE\xFD|txt"},
    });
    EXPECT_NE(versionKey("/u/Docs/Report\xFF (2).docx"), versionKey("/u/Docs/Report\xEF\xBF\xBD (3).docx"));
}

TEST(VersionKey, GivesTheSameKeysOnManyThreadsAtOnce) {
    const std::vector<std::pair<std::string, std::string>> names = {
        {"/u/Report (2).docx", "report|docx"},
        {"/u/Report_v2_final.DOCX", "report|docx"},
        {"/u/img_1234.jpg", "img_1234|jpg"},
        {"/u/plan 2024-03-05 copy.pdf", "plan|pdf"},
    };
    std::vector<int> mismatches(8, 0);
    {
        std::vector<std::jthread> threads;
        for (size_t t = 0; t < mismatches.size(); ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 200; ++round) {
                    for (const auto& [path, key] : names) {
                        if (versionKey(path) != key) ++mismatches[t];
                    }
                }
            });
        }
    }
    EXPECT_EQ(mismatches, std::vector<int>(8, 0));
}

}  // namespace
}  // namespace sparvel
