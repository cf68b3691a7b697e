#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <map>
#include <random>
#include <thread>

#include "FixtureTree.h"
#include "HomeFolder.h"
#include "SafeRemoval.h"
#include "Trash.h"
#include "TrashFixture.h"

// Other programs keep changing the files and folders while the removal runs.
// Whatever they do, the removal may move or delete only the scanned files:
// every decoy (a file whose content says so) must still exist outside the
// Trash afterwards.
namespace sparvel {
namespace {

namespace fs = std::filesystem;
using namespace sparvel::testing;

constexpr int rounds = 120;
constexpr int targetsPerRound = 10;
constexpr int attackers = 3;

std::string decoyMark(const std::string& name) { return "DECOY " + name + "\n"; }
std::string scannedMark(int target) { return "SCANNED " + std::to_string(target) + "\n"; }

// Content of a few blocks that starts with `mark`.
std::string markedContent(const std::string& mark) { return mark + std::string(6000, '.'); }

std::string markOf(const std::string& path) {
    const std::string text = fileContent(path);
    return text.substr(0, text.find('\n') + 1);
}

// The marks of every regular file below `folder` with where they lie; links are not followed.
std::multimap<std::string, std::string> marksBelow(const std::string& folder) {
    std::multimap<std::string, std::string> marks;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file(error) && !it->is_symlink(error)) marks.emplace(markOf(it->path()), it->path());
    return marks;
}

// One round's files: in each folder work/fK a scanned target.bin beside a
// decoy sibling; decoys waiting to be swapped in; other/fK holding a decoy of
// the same name for the folder swap to point at.
struct Round {
    FixtureTree& tree;
    std::string base;  // relative folder of the round's files
    std::vector<Candidate> candidates;
    std::vector<std::string> decoys;  // their marks

    Round(FixtureTree& fixture, std::string baseFolder, Category category) : tree(fixture), base(std::move(baseFolder)) {
        for (int k = 0; k < targetsPerRound; ++k) {
            const std::string folder = base + "/work/f" + std::to_string(k);
            const std::string target = tree.writeText(folder + "/target.bin", markedContent(scannedMark(k)));
            addDecoy(folder + "/sibling.bin");
            addDecoy(base + "/waiting/d" + std::to_string(k));
            addDecoy(base + "/other/f" + std::to_string(k) + "/target.bin");
            Candidate candidate;
            candidate.url = target;
            candidate.category = category;
            candidate.stamp = *fileStamp(target, false);
            candidates.push_back(candidate);
        }
        tree.makeDir(base + "/links");
    }

    void addDecoy(const std::string& relative) {
        tree.writeText(relative, markedContent(decoyMark(relative)));
        decoys.push_back(decoyMark(relative));
    }

    std::string folder(int k) const { return tree.path(base + "/work/f" + std::to_string(k)); }
    std::string target(int k) const { return folder(k) + "/target.bin"; }
};

// What the other programs do, at random moments, while the removal runs.
class Attack {
public:
    Attack(const Round& round, uint32_t seed) : round_(round), seed_(seed) {}

    void run(std::latch& start, const std::atomic<bool>& removalDone, int attacker) {
        std::mt19937 random(seed_ * 31 + attacker);
        start.arrive_and_wait();
        for (int step = 0; step < 40 && !removalDone.load(); ++step) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 150));
            const int k = static_cast<int>(random() % targetsPerRound);
            switch (random() % 4) {
                case 0: swapInDecoy(k); break;
                case 1: replaceFolderByLink(k); break;
                case 2: hardLink(k, attacker, step); break;
                default: touch(k); break;
            }
        }
    }

private:
    // Puts the waiting decoy at the target's path, once per target; the two
    // swap places, so nothing is lost by the swap itself.
    void swapInDecoy(int k) {
        if (swapped_[k].exchange(true)) return;
        const std::string decoy = round_.tree.path(round_.base + "/waiting/d" + std::to_string(k));
        const std::string target = round_.target(k);
        if (::renameat2(AT_FDCWD, decoy.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
            ::renameat2(AT_FDCWD, decoy.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    }

    // The folder moves away and a link to a folder holding a decoy of the
    // same name takes its place.
    void replaceFolderByLink(int k) {
        if (linked_[k].exchange(true)) return;
        const std::string folder = round_.folder(k);
        if (::rename(folder.c_str(), (folder + ".away").c_str()) == 0) {
            const std::string other = round_.tree.path(round_.base + "/other/f" + std::to_string(k));
            ::symlink(other.c_str(), folder.c_str());
        }
    }

    void hardLink(int k, int attacker, int step) {
        const std::string link = round_.tree.path(round_.base + "/links/h" + std::to_string(k) + "-" +
                                                  std::to_string(attacker) + "-" + std::to_string(step));
        ::link(round_.target(k).c_str(), link.c_str());
    }

    void touch(int k) { ::utimensat(AT_FDCWD, round_.target(k).c_str(), nullptr, AT_SYMLINK_NOFOLLOW); }

    const Round& round_;
    uint32_t seed_;
    std::atomic<bool> swapped_[targetsPerRound] = {};
    std::atomic<bool> linked_[targetsPerRound] = {};
};

// Runs `removal` while the attackers work on the round's files.
template <typename Removal>
void underAttack(const Round& round, uint32_t seed, Removal removal) {
    Attack attack(round, seed);
    std::latch start(attackers + 1);
    std::atomic<bool> done{false};
    std::vector<std::jthread> threads;
    for (int a = 0; a < attackers; ++a) threads.emplace_back([&, a] { attack.run(start, done, a); });
    start.arrive_and_wait();
    removal();
    done = true;
}

struct Outcome {
    size_t done = 0;
    size_t refused = 0;
};

// Runs the rounds, each on a fresh tree and trash with the round's files
// under `base`: `removal` under attack, then `check` on what is left.
template <typename Removal, typename Check>
Outcome raceRounds(uint32_t seed, const std::string& base, Category category, Removal removal, Check check) {
    Outcome total;
    for (int r = 0; r < rounds && !::testing::Test::HasFatalFailure(); ++r) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(r));
        FixtureTree tree;
        TrashFixture trash(tree);
        Round round(tree, base, category);
        Outcome outcome;
        underAttack(round, seed + r, [&] { outcome = removal(round, trash); });
        EXPECT_EQ(outcome.done + outcome.refused, round.candidates.size());
        total.done += outcome.done;
        total.refused += outcome.refused;
        check(tree, trash, round);
    }
    return total;
}

class RemovalRaceTest : public ::testing::Test {
protected:
    void TearDown() override { Trash::setBeforeRenameHookForTesting({}); }
    uint32_t seed = std::random_device{}();
};

TEST_F(RemovalRaceTest, TrashMovesNeverTakeAnyFileButTheScannedOnes) {
    std::atomic<uint32_t> delaySeed{seed};
    // A random pause right before each rename widens the window the attackers aim at.
    Trash::setBeforeRenameHookForTesting([&](const std::string&) {
        std::this_thread::sleep_for(std::chrono::microseconds(delaySeed.fetch_add(7919) % 80));
    });
    const auto move = [](const Round& round, const TrashFixture&) {
        const auto result = moveToTrash(round.candidates, homeDirectory());
        return Outcome{result.removed.size(), result.failed.size()};
    };
    const auto check = [](const FixtureTree& tree, const TrashFixture& trash, const Round& round) {
        const auto outside = marksBelow(tree.path("home"));
        for (const auto& decoy : round.decoys) ASSERT_GE(outside.count(decoy), 1u) << decoy << " is lost";
        for (const auto& [mark, path] : marksBelow(trash.files()))
            ASSERT_EQ(mark.rfind("SCANNED", 0), 0u) << path << " holds " << mark;
        std::vector<std::string> expectedInfo;
        for (const auto& name : sortedNames(trash.files())) expectedInfo.push_back(name + ".trashinfo");
        std::sort(expectedInfo.begin(), expectedInfo.end());
        ASSERT_EQ(sortedNames(trash.info()), expectedInfo) << "every entry has its info file and no other";
    };
    const Outcome total = raceRounds(seed, "home", Category::large, move, check);
    RecordProperty("moved", static_cast<int>(total.done));
    RecordProperty("refused", static_cast<int>(total.refused));
}

TEST_F(RemovalRaceTest, DeletionsInsideTheTrashNeverTakeAnyFileButTheScannedOnes) {
    const auto remove = [](const Round& round, const TrashFixture& trash) {
        const auto result = deleteFromTrash(round.candidates, trash.files());
        return Outcome{result.deleted.size(), result.failed.size()};
    };
    const auto check = [](const FixtureTree& tree, const TrashFixture&, const Round& round) {
        const auto present = marksBelow(tree.root());
        for (const auto& decoy : round.decoys) ASSERT_GE(present.count(decoy), 1u) << decoy << " is lost";
        for (const auto& [mark, path] : present)
            ASSERT_EQ(fs::path(path).filename().string().rfind(".sparvel", 0), std::string::npos) << path;
    };
    const Outcome total = raceRounds(seed, "data/Trash/files", Category::trash, remove, check);
    RecordProperty("deleted", static_cast<int>(total.done));
    RecordProperty("refused", static_cast<int>(total.refused));
}

// Each scanned file is alone in a folder of its own inside the Trash, so
// deleting it leaves folders to tidy; meanwhile other programs swap those
// folders for links to look-alike empty folders outside the Trash, which
// tidying must never remove.
TEST_F(RemovalRaceTest, TidyingNeverRemovesAFolderOutsideTheTrash) {
    for (int r = 0; r < rounds && !HasFatalFailure(); ++r) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(r));
        FixtureTree tree;
        TrashFixture trash(tree);
        std::vector<Candidate> candidates;
        for (int k = 0; k < targetsPerRound; ++k) {
            const std::string folder = "t" + std::to_string(k);
            Candidate candidate;
            candidate.url = tree.writeText("data/Trash/files/" + folder + "/inner/target.bin", markedContent(scannedMark(k)));
            candidate.category = Category::trash;
            candidate.stamp = *fileStamp(candidate.url, false);
            candidates.push_back(candidate);
            tree.makeDir("home/" + folder + "/inner");
        }
        std::atomic<bool> swapped[targetsPerRound] = {};
        std::latch start(attackers + 1);
        std::atomic<bool> done{false};
        {
            std::vector<std::jthread> threads;
            for (int a = 0; a < attackers; ++a)
                threads.emplace_back([&, a] {
                    std::mt19937 random(seed + r * 31 + a);
                    start.arrive_and_wait();
                    for (int step = 0; step < 40 && !done.load(); ++step) {
                        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60));
                        const int k = static_cast<int>(random() % targetsPerRound);
                        if (swapped[k].exchange(true)) continue;
                        const std::string folder = trash.files() + "/t" + std::to_string(k);
                        if (::rename(folder.c_str(), (folder + ".away").c_str()) == 0)
                            ::symlink(tree.path("home/t" + std::to_string(k)).c_str(), folder.c_str());
                    }
                });
            start.arrive_and_wait();
            deleteFromTrash(candidates, trash.files());
            done = true;
        }
        for (int k = 0; k < targetsPerRound; ++k)
            ASSERT_TRUE(fs::is_directory(tree.path("home/t" + std::to_string(k) + "/inner"))) << "t" << k;
    }
}

}  // namespace
}  // namespace sparvel
