#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ByteCount.h"
#include "DirectoryContents.h"
#include "DirectoryListing.h"
#include "HungMount.h"
#include "ModelFixture.h"
#include "ReviewModel.h"
#include "ReviewModelTesting.h"
#include "ScanTask.h"
#include "ScopedVariable.h"
#include "SimulatorScanner.h"

using namespace sparvel;
using namespace sparvel::testing;

namespace {

constexpr int64_t megabyte = 1'000'000;

// A home with one file of each standard kind and a pair of identical old copies.
struct ScannedHome {
    FixtureHome home;
    std::string installer, log, cache, trashed, olderCopy, newerCopy;

    ScannedHome() {
        installer = home.writeFile("Downloads/Setup.dmg", megabyte + 200'000, 1);
        home.setAge("Downloads/Setup.dmg", 40);
        log = home.writeFile("Library/Logs/app.log", 10, 2);
        home.setAge("Library/Logs/app.log", 40);
        // A folder named like a bundle identifier would be a leftover of a deep scan.
        cache = home.writeFile("Library/Caches/ExampleCache/blob", 8192, 3);
        trashed = home.writeFile(".local/share/Trash/files/thrown.bin", 8192, 4);
        olderCopy = home.writeFile("Documents/copy1.bin", megabyte + 500'000, 9);
        newerCopy = home.writeFile("Documents/copy2.bin", megabyte + 500'000, 9);
        home.setAge("Documents/copy1.bin", 200);
        home.setAge("Documents/copy2.bin", 190);
    }
};

// Records the order in which the model announces its properties.
struct Announcements {
    std::vector<std::string> names;
    std::vector<std::string> locations;

    explicit Announcements(ReviewModel& model) {
        auto record = [this, &model](auto signal, const char* name) {
            QObject::connect(&model, signal, [this, name] { names.push_back(name); });
        };
        record(&ReviewModel::elapsedChanged, "elapsed");
        record(&ReviewModel::scannedHomeChanged, "scannedHome");
        record(&ReviewModel::groupsByKindChanged, "groupsByKind");
        record(&ReviewModel::itemsChanged, "items");
        record(&ReviewModel::itemsByIDChanged, "itemsByID");
        record(&ReviewModel::itemsByKindChanged, "itemsByKind");
        record(&ReviewModel::bytesByKindChanged, "bytesByKind");
        record(&ReviewModel::totalBytesChanged, "totalBytes");
        record(&ReviewModel::phaseChanged, "phase");
        record(&ReviewModel::completedScansChanged, "completedScans");
        record(&ReviewModel::scanTaskChanged, "scanTask");
        QObject::connect(&model, &ReviewModel::currentLocationChanged, [this, &model] {
            names.push_back("currentLocation");
            locations.push_back(model.currentLocation());
        });
    }

    size_t position(const std::string& name) const {
        return std::find(names.begin(), names.end(), name) - names.begin();
    }
    size_t lastPosition(const std::string& name) const {
        auto found = std::find(names.rbegin(), names.rend(), name);
        return found == names.rend() ? names.size() : names.size() - 1 - (found - names.rbegin());
    }
    bool sawLocation(const std::string& label) const {
        return std::find(locations.begin(), locations.end(), label) != locations.end();
    }
};

void scanAndWait(ReviewModel& model) {
    model.startScan();
    ASSERT_TRUE(waitFor([&] { return model.phase() != ReviewModel::Phase::scanning; }, std::chrono::seconds(60)));
}

void removeAndWait(ReviewModel& model) {
    bool finished = false;
    model.removeSelection([&finished] { finished = true; });
    ASSERT_TRUE(waitFor([&finished] { return finished; }));
}

size_t countEntries(const std::string& folder) {
    if (!pathExists(folder)) return 0;
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

// Slows every listing down so a scan is still running when the test cancels it.
class SlowListings {
public:
    SlowListings() {
        setDirectoryReaderForTesting([this](const std::string& path, ResourceKeys keys) {
            ++reads_;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            return directoryContents(path, keys);
        });
    }
    ~SlowListings() { setDirectoryReaderForTesting({}); }
    int reads() const { return reads_; }

private:
    std::atomic<int> reads_{0};
};

// Watches the main thread from another one: unless the test finishes in
// time, the mount is let go, so a thread stuck on it fails the test instead
// of hanging it.
class MainThreadWatch {
public:
    MainThreadWatch(HungMount& mount, std::chrono::seconds patience)
        : watcher_([this, &mount, patience] {
              std::unique_lock hold(lock_);
              if (!wake_.wait_for(hold, patience, [this] { return finished_; })) {
                  fired_ = true;
                  mount.release();
              }
          }) {}
    ~MainThreadWatch() { finish(); }

    // True when the main thread was stuck.
    bool finish() {
        {
            const std::lock_guard guard(lock_);
            finished_ = true;
        }
        wake_.notify_one();
        if (watcher_.joinable()) watcher_.join();
        return fired_;
    }

private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool finished_ = false;
    bool fired_ = false;
    std::thread watcher_;
};

}  // namespace

TEST(ScanFlowTest, ScanSelectClutterRemoveOnAFixtureHome) {
    ScannedHome fixture;
    ReviewModel model;
    model.setDeepScan(true);
    Announcements announced(model);

    model.startScan();
    EXPECT_EQ(model.phase(), ReviewModel::Phase::scanning);
    EXPECT_EQ(model.currentLocation(), "Getting ready");
    EXPECT_TRUE(model.scanTask());
    ASSERT_TRUE(waitFor([&] { return model.phase() != ReviewModel::Phase::scanning; }, std::chrono::seconds(60)));

    // Progress: the roots, the deep steps, then the simulators, all before anything is published.
    EXPECT_EQ(announced.locations.front(), "Getting ready");
    EXPECT_TRUE(announced.sawLocation("Downloads"));
    EXPECT_TRUE(announced.sawLocation("duplicates"));
    EXPECT_EQ(announced.locations.back(), "Simulators");
    EXPECT_LT(announced.lastPosition("currentLocation"), announced.position("elapsed"));
    std::vector<std::string> publishOrder = {"elapsed",   "scannedHome", "groupsByKind", "items",
                                             "itemsByID", "itemsByKind", "bytesByKind",  "totalBytes"};
    for (size_t i = 1; i < publishOrder.size(); ++i)
        EXPECT_LT(announced.position(publishOrder[i - 1]), announced.position(publishOrder[i])) << publishOrder[i];
    EXPECT_LT(announced.position("totalBytes"), announced.lastPosition("phase"));
    EXPECT_LT(announced.lastPosition("phase"), announced.position("completedScans"));
    EXPECT_LT(announced.position("completedScans"), announced.lastPosition("scanTask"));

    EXPECT_EQ(model.phase(), ReviewModel::Phase::done);
    EXPECT_EQ(model.completedScans(), 1);
    EXPECT_FALSE(model.scanTask());
    EXPECT_EQ(model.scannedHome(), fixture.home.home());
    EXPECT_GT(model.elapsed(), std::chrono::nanoseconds(0));
    EXPECT_EQ(model.kindsWithItems(), (std::vector<ItemKind>{ItemKind::caches, ItemKind::trash, ItemKind::duplicates,
                                                             ItemKind::logs, ItemKind::installers, ItemKind::old}));
    ASSERT_TRUE(model.itemsByID().contains(fixture.installer));
    EXPECT_EQ(model.itemsByID().at(fixture.installer).detail, "~/Downloads");
    ASSERT_EQ(model.groupsByKind().at(ItemKind::duplicates).size(), 1u);
    EXPECT_EQ(model.groupsByKind().at(ItemKind::duplicates)[0].name, "copy2.bin");
    size_t itemsBefore = model.items().size();
    EXPECT_EQ(itemsBefore, 8u);  // 4 standard files, 2 copies, and the copies again as older files

    model.selectClutter(true);
    EXPECT_TRUE(model.clutterSelected());
    EXPECT_EQ(model.selectionSummary().items.size(), 5u);  // cache, Trash item, log, installer, older copy
    int64_t clutterBytes = model.clutter().bytes;

    removeAndWait(model);

    for (const std::string& path : {fixture.installer, fixture.log, fixture.cache, fixture.olderCopy, fixture.trashed})
        EXPECT_FALSE(pathExists(path)) << path;
    EXPECT_TRUE(pathExists(fixture.newerCopy));
    EXPECT_EQ(countEntries(fixture.home.trashFiles()), 4u);  // the four moved files; the Trash item is gone
    for (const char* name : {"Setup.dmg", "app.log", "blob", "copy1.bin"}) {
        EXPECT_TRUE(pathExists(fixture.home.trashFiles() + "/" + name)) << name;
        EXPECT_TRUE(pathExists(fixture.home.path(".local/share/Trash/info/") + name + ".trashinfo")) << name;
    }
    EXPECT_EQ(model.notice(),
              "Moved " + formatByteCount(clutterBytes) + " to the Trash. Empty the Trash to get the space back.");
    ASSERT_EQ(model.items().size(), 1u);  // the newer copy, as an older file, no longer a copy
    EXPECT_EQ(model.items()[0]->id, fixture.newerCopy);
    EXPECT_EQ(model.items()[0]->kind, ItemKind::old);
    EXPECT_TRUE(model.groupsByKind().empty());
    EXPECT_TRUE(model.selection().empty());
    EXPECT_TRUE(model.trashHasCleanup());
}

TEST(ScanFlowTest, CancellingTheFirstScanReturnsToIdle) {
    ScannedHome fixture;
    ReviewModel model;
    Announcements announced(model);
    {
        SlowListings slow;
        model.startScan();
        // Let the engine start walking, then press the button again.
        ASSERT_TRUE(waitFor([&] { return model.currentLocation() != "Getting ready"; }));
        model.toggleScan();
        int readsWhenCancelled = slow.reads();
        EXPECT_EQ(model.phase(), ReviewModel::Phase::scanning);  // cancelling only asks
        ASSERT_TRUE(waitFor([&] { return !model.scanTask(); }, std::chrono::seconds(60)));
        // The engine saw the request: at most the listing under way finished.
        EXPECT_LE(slow.reads(), readsWhenCancelled + 1);
    }
    EXPECT_EQ(model.phase(), ReviewModel::Phase::idle);
    EXPECT_EQ(model.notice(), "Scan canceled.");
    EXPECT_TRUE(model.items().empty());
    EXPECT_EQ(model.completedScans(), 0);
    EXPECT_FALSE(model.scannedHome());
    EXPECT_FALSE(announced.sawLocation("Simulators"));

    // Cancelled before the task even starts: the file scan is skipped.
    model.startScan();
    model.toggleScan();
    ASSERT_TRUE(waitFor([&] { return !model.scanTask(); }));
    EXPECT_EQ(model.phase(), ReviewModel::Phase::idle);
    EXPECT_EQ(model.notice(), "Scan canceled.");
}

// With every listing slot held by hung reads, each listing would wait its
// full 8 seconds; the button must still end the scan at once.
TEST(ScanFlowTest, CancellingADeepScanStalledOnHungReadsEndsItAtOnce) {
    ScannedHome fixture;
    ReviewModel model;
    model.setDeepScan(true);
    int held = 0;
    while (held < 24 && takeListingSlot(ListingClock::now() + std::chrono::seconds(5), nullptr) == PoolWait::answered)
        ++held;
    ASSERT_EQ(held, 24);

    model.startScan();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the engine now waits for a slot
    model.toggleScan();
    const bool ended = waitFor([&] { return !model.scanTask(); }, std::chrono::seconds(4));
    for (int i = 0; i < held; ++i) runHoldingSlot({});  // gives the slots back
    if (!ended) waitFor([&] { return !model.scanTask(); }, std::chrono::seconds(120));
    EXPECT_TRUE(ended) << "the scan went on after the button was pressed";
    EXPECT_EQ(model.phase(), ReviewModel::Phase::idle);
    EXPECT_EQ(model.notice(), "Scan canceled.");
}

TEST(ScanFlowTest, CancellingARescanKeepsTheEarlierResults) {
    ScannedHome fixture;
    ReviewModel model;
    scanAndWait(model);
    ASSERT_EQ(model.phase(), ReviewModel::Phase::done);
    std::vector<std::string> before;
    for (const ItemRef& item : model.items()) before.push_back(item->id);
    ASSERT_FALSE(before.empty());
    model.setSelected(model.items(), true);
    ASSERT_FALSE(model.selection().empty());

    SlowListings slow;
    model.startScan();
    EXPECT_TRUE(model.selection().empty());
    ASSERT_TRUE(waitFor([&] { return model.currentLocation() != "Getting ready"; }));
    model.toggleScan();
    ASSERT_TRUE(waitFor([&] { return !model.scanTask(); }, std::chrono::seconds(60)));

    EXPECT_EQ(model.phase(), ReviewModel::Phase::done);
    EXPECT_EQ(model.notice(), "Scan canceled.");
    EXPECT_EQ(model.completedScans(), 1);
    std::vector<std::string> after;
    for (const ItemRef& item : model.items()) after.push_back(item->id);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(model.selection().empty());
}

TEST(ScanFlowTest, QuittingDuringAScanAwaitsNothingAndPublishesNothing) {
    ScannedHome fixture;
    SlowListings slow;
    auto model = std::make_unique<ReviewModel>();
    model->startScan();
    ASSERT_TRUE(waitFor([&] { return model->currentLocation() != "Getting ready"; }));
    // The application awaits the global thread pool when it quits; the scan is not on it.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(0));
    model.reset();  // asks the scan to stop and returns
    int readsAtQuit = slow.reads();
    // What the scan still posts finds no model.
    waitFor([] { return false; }, std::chrono::milliseconds(800));
    EXPECT_LE(slow.reads(), readsAtQuit + 1);
}

// The scan's thread starts from copies: a model destroyed at any moment of
// its scan, even while the thread starts, leaves the thread nothing of it.
TEST(ScanFlowTest, DestroyingTheModelWhileItsScanStartsOrRunsIsSafe) {
    ScannedHome fixture;
    for (int round = 0; round < 200; ++round) {
        auto model = std::make_unique<ReviewModel>();
        model->startScan();
        for (int turn = 0; turn < round % 4; ++turn) QCoreApplication::processEvents();
        if (round % 8 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        model.reset();
    }
    // Lets the last scans end before the fixture goes.
    waitFor([] { return false; }, std::chrono::milliseconds(500));
    SUCCEED();
}

// A dead network mount as the chosen folder or as the home folder: every
// look at it hangs. The window goes on, and the scan button still stops the scan.
TEST(ScanFlowTest, AFolderOrHomeOnAMountThatDoesNotAnswerNeverBlocksTheMainThread) {
    for (bool hungHome : {false, true}) {
        SCOPED_TRACE(hungHome ? "home folder" : "chosen folder");
        ScannedHome fixture;
        const std::string network = fixture.home.tree().makeDir("Network");
        HungMount mount(network);
        if (!mount.mounted()) GTEST_SKIP() << "no hung volume here: " << mount.whyNot();
        // A path inside the mount: every look at it asks the server, which never answers.
        const std::string unanswered = network + "/Projects";
        std::optional<ScopedVariable> home;
        if (hungHome) home.emplace("HOME", unanswered);
        MainThreadWatch watch(mount, std::chrono::seconds(6));

        ReviewModel model;
        if (!hungHome) {
            model.setFolder(QString::fromStdString("file://" + unanswered));
            EXPECT_EQ(model.scopeTitle(), "Projects");
        }
        model.startScan();
        waitFor([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(model.phase(), ReviewModel::Phase::scanning);
        model.toggleScan();
        EXPECT_TRUE(waitFor([&] { return !model.scanTask(); }, std::chrono::seconds(4)));
        EXPECT_FALSE(watch.finish()) << "the main thread waited on the mount";
        EXPECT_EQ(model.phase(), ReviewModel::Phase::idle);
        EXPECT_EQ(model.notice(), "Scan canceled.");
    }
}

// The scan on its own, without a model: its reports and what it hands back.
TEST(ScanFlowTest, AScanTaskAloneReportsItsRootsAndHandsBackItsResults) {
    ScannedHome fixture;
    QObject receiver;
    auto mailbox = std::make_shared<Mailbox>(&receiver);
    ScanOptions snapshot;
    snapshot.home = fixture.home.home();
    snapshot.includeXcode = false;

    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "whole");
        auto task = std::make_shared<ScanTask>(snapshot);
        std::vector<std::string> labels;
        std::optional<ScanTask::Finished> finished;
        ScanTask::Reports reports;
        reports.location = [&labels](const std::string& label) { labels.push_back(label); };
        reports.finished = [&finished](ScanTask::Finished value) { finished = std::move(value); };
        ScanTask::run(task, mailbox, reports);
        if (cancelled) task->cancel();
        ASSERT_TRUE(waitFor([&] { return finished.has_value(); }, std::chrono::seconds(60)));

        EXPECT_EQ(finished->cancelled, cancelled);
        if (cancelled) {
            EXPECT_TRUE(labels.empty());
            EXPECT_TRUE(finished->prepared.items.empty());
            continue;
        }
        EXPECT_EQ(finished->home, fixture.home.home());
        EXPECT_TRUE(std::find(labels.begin(), labels.end(), "Downloads") != labels.end());
        EXPECT_TRUE(std::find(labels.begin(), labels.end(), "Simulators") == labels.end());
        EXPECT_TRUE(finished->prepared.byID.contains(fixture.installer));
        EXPECT_EQ(finished->prepared.items.size(), 6u);  // four standard files, the copies as older files
    }
    mailbox->close();
}

TEST(ScanFlowTest, FolderScanListsNoSimulatorsAndNamesTheFolder) {
    ScannedHome fixture;
    std::string old = fixture.home.writeFile("Projects/app/old.bin", megabyte + 100'000, 5);
    fixture.home.setAge("Projects/app/old.bin", 200);
    ReviewModel model;
    Announcements announced(model);
    model.setFolder(fixture.home.path("Projects"));
    EXPECT_EQ(model.scopeTitle(), "Projects");
    scanAndWait(model);

    EXPECT_EQ(model.phase(), ReviewModel::Phase::done);
    ASSERT_EQ(model.items().size(), 1u);
    EXPECT_EQ(model.items()[0]->id, old);
    EXPECT_EQ(model.items()[0]->detail, "Projects/app");
    EXPECT_EQ(model.scannedHome(), fixture.home.home());
    EXPECT_FALSE(announced.sawLocation("Simulators"));
}

// The title over results names what their scan scanned, whatever the options say by the time it ends
// or afterwards; a cancelled rescan leaves it with the earlier results.
TEST(ScanFlowTest, TheTitleOfResultsNamesWhatTheirScanScanned) {
    ScannedHome fixture;
    ReviewModel model;
    QSignalSpy title(&model, &ReviewModel::scopeTitleChanged);
    model.startScan();
    model.setFolder(fixture.home.path("Downloads"));
    EXPECT_EQ(model.scopeTitle(), "Downloads");  // the option, while nothing is shown yet
    ASSERT_TRUE(waitFor([&] { return model.phase() == ReviewModel::Phase::done; }, std::chrono::seconds(60)));
    EXPECT_EQ(model.scopeTitle(), "Your Mac");
    EXPECT_GE(title.count(), 2);
    model.setFolder(std::nullopt);
    model.setMaintenanceOnly(true);
    EXPECT_EQ(model.scopeTitle(), "Your Mac");

    SlowListings slow;
    model.startScan();
    EXPECT_EQ(model.scopeTitle(), "Caches & logs");
    model.toggleScan();
    ASSERT_TRUE(waitFor([&] { return !model.scanTask(); }, std::chrono::seconds(60)));
    EXPECT_EQ(model.phase(), ReviewModel::Phase::done);
    EXPECT_EQ(model.scopeTitle(), "Your Mac");
}

// U+0958 grows under NFC; the subfolder's name is not UTF-8. Building the
// item's detail from the two paths must neither throw nor cut mid-character.
TEST(ScanFlowTest, AFolderWhoseNameGrowsUnderNfcAboveANonUtf8Folder) {
    ScannedHome fixture;
    const std::string folder = "\u0958";
    std::string old = fixture.home.writeFile(folder + "/\xFF/old.bin", megabyte + 100'000, 5);
    fixture.home.setAge(folder + "/\xFF/old.bin", 200);
    ReviewModel model;
    model.setFolder(fixture.home.path(folder));
    scanAndWait(model);

    EXPECT_EQ(model.phase(), ReviewModel::Phase::done);
    ASSERT_EQ(model.items().size(), 1u);
    EXPECT_EQ(model.items()[0]->id, old);
    EXPECT_EQ(model.items()[0]->detail, folder + "/\xFF");
}

TEST(ScanFlowTest, StartIsRefusedWhileBusyOrScanning) {
    FixtureHome home;
    ReviewModel model;
    ReviewModelTesting::setBusy(model, true);
    model.setNotice("Still here");
    model.setSelection({"x"});
    model.startScan();
    EXPECT_EQ(model.phase(), ReviewModel::Phase::idle);
    EXPECT_EQ(model.notice(), "Still here");
    EXPECT_EQ(model.selection().size(), 1u);
    EXPECT_FALSE(model.scanTask());

    ReviewModelTesting::setBusy(model, false);
    ReviewModelTesting::setPhase(model, ReviewModel::Phase::scanning);
    model.startScan();
    EXPECT_EQ(model.notice(), "Still here");
    EXPECT_FALSE(model.scanTask());
}

// Stands in for the developer tools: lists two devices whose runtime is gone
// and, asked to delete them, removes only the first one's folder.
class StandInSimulators {
public:
    StandInSimulators(FixtureHome& home, const std::string& kept, const std::string& deleted) {
        std::string devices = home.path("Library/Developer/CoreSimulator/Devices");
        home.writeFile("Library/Developer/CoreSimulator/Devices/" + deleted + "/data.img", 40960, 1);
        home.writeFile("Library/Developer/CoreSimulator/Devices/" + kept + "/data.img", 8192, 2);
        tools_.makeDir("Applications/Xcode.app");
        std::string script =
            "#!/bin/sh\n"
            "if [ \"$2\" = list ]; then\n"
            "  sleep 0.3\n"
            "  echo '{\"devices\": {\"com.apple.CoreSimulator.SimRuntime.iOS-16-0\": ["
            "{\"udid\": \"" +
            deleted +
            "\", \"name\": \"iPhone 14\", \"isAvailable\": false},"
            "{\"udid\": \"" +
            kept +
            "\", \"name\": \"iPad\", \"isAvailable\": false}]}}'\n"
            "elif [ \"$2\" = delete ]; then\n"
            "  rm -rf '" +
            devices + "/" + deleted +
            "'\n"
            "fi\n";
        std::string xcrun = tools_.writeText("xcrun", script);
        tools_.chmod("xcrun", 0755);
        SimulatorScanner::Environment environment;
        environment.xcrunPath = xcrun;
        environment.applicationsFolder = tools_.path("Applications");
        environment.hasVariable = [](const std::string&) { return false; };
        SimulatorScanner::setEnvironmentForTesting(environment);
    }
    ~StandInSimulators() { SimulatorScanner::setEnvironmentForTesting({}); }

private:
    FixtureTree tools_;
};

TEST(ScanFlowTest, SimulatorsAreListedAfterTheFilesAndRemovedByUdid) {
    FixtureHome home;
    StandInSimulators simulators(home, "KEPT-UDID", "GONE-UDID");
    ReviewModel model;
    Announcements announced(model);
    scanAndWait(model);

    EXPECT_EQ(announced.locations.back(), "Simulators");
    EXPECT_GE(model.elapsed(), std::chrono::milliseconds(300));  // the listing is part of the scan
    ASSERT_TRUE(model.itemsByID().contains("sim:GONE-UDID"));
    ASSERT_TRUE(model.itemsByID().contains("sim:KEPT-UDID"));
    const ReviewItem& device = model.itemsByID().at("sim:GONE-UDID");
    EXPECT_EQ(device.kind, ItemKind::simulators);
    EXPECT_EQ(device.title, "iPhone 14");
    EXPECT_EQ(device.detail, "iOS 16.0 · runtime not installed");

    model.setSelected(model.itemsByKind().at(ItemKind::simulators), true);
    EXPECT_EQ(model.selectedPermanentItems().size(), 2u);
    int64_t goneBytes = device.bytes;
    removeAndWait(model);

    EXPECT_EQ(model.notice(),
              "Freed up " + formatByteCount(goneBytes) + ". 1 changed or inaccessible item was skipped.");
    EXPECT_FALSE(model.itemsByID().contains("sim:GONE-UDID"));
    EXPECT_EQ(model.selection(), Selection{"sim:KEPT-UDID"});
    EXPECT_FALSE(model.trashHasCleanup());
}

TEST(ScanFlowTest, DeveloperDataOffListsNoSimulators) {
    FixtureHome home;
    StandInSimulators simulators(home, "KEPT-UDID", "GONE-UDID");
    ReviewModel model;
    model.setIncludeXcode(false);
    Announcements announced(model);
    scanAndWait(model);
    EXPECT_EQ(model.phase(), ReviewModel::Phase::done);
    EXPECT_FALSE(announced.sawLocation("Simulators"));
    EXPECT_TRUE(model.items().empty());
}

TEST(ScanFlowTest, AModelGoneBeforeTheScanEndsGetsNothingPublished) {
    ScannedHome fixture;
    SlowListings slow;
    auto model = std::make_unique<ReviewModel>();
    model->startScan();
    ASSERT_TRUE(waitFor([&] { return model->currentLocation() != "Getting ready"; }));
    model.reset();
    // The engine finishes its work; its result and later reports find no model.
    ASSERT_TRUE(
        waitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, std::chrono::seconds(60)));
    QCoreApplication::processEvents();
    SUCCEED();
}

// The clean-up set arrives with a scan's results, made off the main thread:
// it must be the one the published lists give, and must not outlive them.
TEST(ScanFlowTest, TheCleanUpSetThatComesWithTheResultsIsThatOfThePublishedLists) {
    for (bool chosenFolder : {false, true}) {
        SCOPED_TRACE(chosenFolder ? "chosen folder" : "standard locations");
        ScannedHome fixture;
        ReviewModel model;
        model.setDeepScan(true);
        if (chosenFolder) model.setFolder(std::optional<std::string>(fixture.home.home()));
        scanAndWait(model);

        const Clutter expected = SelectionRules::clutter(model.itemsByKind(), model.groupsByKind(), model.itemsByID());
        ASSERT_FALSE(expected.items.empty());
        const Clutter& read = model.clutter();
        EXPECT_EQ(read.items, expected.items);
        EXPECT_EQ(read.bytes, expected.bytes);
        EXPECT_EQ(read.positions, expected.positions);

        // Results replaced before anyone read the set: the new lists' set, not the scan's.
        scanAndWait(model);
        model.apply(ItemList{});
        EXPECT_TRUE(model.clutter().items.empty());
    }
}
