#include "SimulatorScanner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "FixtureTree.h"
#include "ScopedVariable.h"

namespace sparvel::SimulatorScanner {
namespace {

using testing::FixtureTree;

// Relative to the tree's root. It starts with "home" because the tests pass that folder as the
// home, and the scanner must find the rest of the path below it.
constexpr const char* devicesPath = "home/Library/Developer/CoreSimulator/Devices";

// Uses lstat, so a symbolic link counts as there even when its target is missing.
bool isThere(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// st_blocks counts units of 512 bytes whatever the file system's own block size is. The result is
// disk space, which can be more than the length of the file, and -1 if the path can't be read.
int64_t allocatedBytes(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<int64_t>(status.st_blocks) * 512 : -1;
}

// A stand-in for the developer tools: a shell script as the tool, a folder as
// /Applications and a fixed answer about DEVELOPER_DIR. Every start of the
// tool leaves its arguments in `calls` (one line per start).
class StandInTools {
public:
    // The call is logged before the body runs, so a body that exits early or kills itself still
    // leaves its line. "$*" joins the arguments with spaces, which means the log can't tell one
    // argument containing a space from two.
    explicit StandInTools(const std::string& body, bool developerDir = true) {
        tree.makeDir("Applications");
        tree.makeDir(devicesPath);
        tree.writeText("xcrun", "#!/bin/sh\necho \"$*\" >> '" + tree.path("calls") + "'\n" + body + "\n");
        // The script is started as a program, which needs the execute permission.
        tree.chmod("xcrun", 0755);
        Environment environment;
        environment.xcrunPath = tree.path("xcrun");
        environment.applicationsFolder = tree.path("Applications");
        // Captures the flag by value because the function is called long after the constructor has
        // returned. Any name other than DEVELOPER_DIR is reported as unset.
        environment.hasVariable = [developerDir](const std::string& name) {
            return developerDir && name == "DEVELOPER_DIR";
        };
        setEnvironmentForTesting(environment);
    }
    // This body runs before the tree member is destroyed, so the environment stops naming paths in
    // the tree while they still exist.
    ~StandInTools() { setEnvironmentForTesting(Environment{}); }

    std::string home() const { return tree.path("home"); }
    std::string devices(const std::string& udid) const { return tree.path(std::string(devicesPath) + "/" + udid); }
    // A log that was never created reads as an empty string, which is how the tests recognise that
    // no process was started.
    std::string calls() const {
        std::string text;
        if (FILE* file = std::fopen(tree.path("calls").c_str(), "r")) {
            char buffer[4096];
            for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, count);
            std::fclose(file);
        }
        return text;
    }

    FixtureTree tree;
};

// The last non-empty piece between dots is split at its hyphens and empty parts are dropped:
// "runtime..iOS--18---1." gives iOS, 18, 1 and so "iOS 18.1". A piece made only of hyphens is
// shown as it stands, and so is an identifier with no piece at all.
TEST(SimulatorScannerRuntimeName, ShowsTheLastPieceAsNameAndVersion) {
    const std::pair<const char*, const char*> cases[] = {
        {"com.apple.CoreSimulator.SimRuntime.iOS-17-0", "iOS 17.0"},
        {"com.apple.CoreSimulator.SimRuntime.watchOS-10", "watchOS 10"},
        {"com.apple.CoreSimulator.SimRuntime.xrOS-1-0-1", "xrOS 1.0.1"},
        {"com.apple.CoreSimulator.SimRuntime.tvOS", "tvOS"},
        {"iOS-17-2", "iOS 17.2"},
        {"runtime..iOS--18---1.", "iOS 18.1"},
        {"com.example.---", "---"},
        {"...", "..."},
        {"", ""},
    };
    for (const auto& [identifier, expected] : cases) EXPECT_EQ(runtimeDisplayName(identifier), expected) << identifier;
}

// A null dataPath is accepted and read as no value, and a runtime without devices stays in the map
// with an empty list.
TEST(SimulatorScannerDecoding, ReadsTheNamedKeysAndIgnoresOthers) {
    const auto list = decodeDeviceList(R"({
        "devices": {
            "com.apple.CoreSimulator.SimRuntime.iOS-16-4": [
                {"udid": "A", "name": "iPhone 14", "isAvailable": false, "dataPath": "/d/A", "state": "Shutdown"},
                {"udid": "B", "name": "iPad", "isAvailable": true, "dataPath": null}
            ],
            "com.apple.CoreSimulator.SimRuntime.tvOS-17-0": []
        },
        "other": 1
    })");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->devices.size(), 2u);
    const auto& devices = list->devices.at("com.apple.CoreSimulator.SimRuntime.iOS-16-4");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].udid, "A");
    EXPECT_EQ(devices[0].name, "iPhone 14");
    EXPECT_FALSE(devices[0].isAvailable);
    EXPECT_EQ(devices[0].dataPath, "/d/A");
    EXPECT_TRUE(devices[1].isAvailable);
    EXPECT_EQ(devices[1].dataPath, std::nullopt);
    EXPECT_TRUE(list->devices.at("com.apple.CoreSimulator.SimRuntime.tvOS-17-0").empty());
}

// One bad device is enough: the eighth case has a valid device before the broken one and still
// gives nothing. Types are strict, so neither "false" nor 0 passes for a boolean, and the last
// case holds a byte that is not valid UTF-8.
TEST(SimulatorScannerDecoding, AnyMissingOrMistypedKeyFailsTheWholeList) {
    const char* broken[] = {
        "",
        "not json",
        "[]",
        R"({})",
        R"({"devices": []})",
        R"({"devices": {"r": {}}})",
        R"({"devices": {"r": [1]}})",
        R"({"devices": {"r": [{"udid": "A", "name": "n", "isAvailable": true}, {"udid": "B", "name": "n"}]}})",
        R"({"devices": {"r": [{"name": "n", "isAvailable": false}]}})",
        R"({"devices": {"r": [{"udid": "A", "isAvailable": false}]}})",
        R"({"devices": {"r": [{"udid": 7, "name": "n", "isAvailable": false}]}})",
        R"({"devices": {"r": [{"udid": "A", "name": "n", "isAvailable": "false"}]}})",
        R"({"devices": {"r": [{"udid": "A", "name": "n", "isAvailable": 0}]}})",
        R"({"devices": {"r": [{"udid": "A", "name": "n", "isAvailable": false, "dataPath": 3}]}})",
        "{\"devices\": {\"r\": [{\"udid\": \"\xff\", \"name\": \"n\", \"isAvailable\": false}]}}",
    };
    for (const char* json : broken) EXPECT_EQ(decodeDeviceList(json).has_value(), false) << json;
}

TEST(SimulatorScannerSize, AddsEveryRegularFileBelowWithoutFollowingLinks) {
    FixtureTree tree;
    const std::string files[] = {
        tree.writeFile("device/data/big.bin", 300000),
        tree.writeFile("device/.hidden", 5000),
        tree.writeFile("device/data/Library/.cache/blob", 70000),
        tree.writeFile("device/top.plist", 10),
    };
    tree.hardlink("device/top.plist", "device/data/same-inode.plist");
    tree.writeFile("outside/huge.bin", 2000000);
    tree.symlink(tree.path("outside/huge.bin"), "device/data/link-to-file");
    // Following this link or the one above would add the 2,000,000 bytes outside the device folder
    // and break the exact sum.
    tree.symlink(tree.path("outside"), "device/link-to-folder");
    tree.makeDir("device/empty/deeper");

    int64_t expected = allocatedBytes(files[3]);  // the hard link counts again, as the file it also is
    for (const std::string& file : files) expected += allocatedBytes(file);
    EXPECT_EQ(folderAllocatedSize(tree.path("device")), expected);
    // Guards the expected sum itself: failed lstat calls would add -1 each and leave it far below
    // the 375,010 bytes written.
    EXPECT_GE(expected, 300000 + 5000 + 70000 + 10);

    // The starting point must be a real folder. A missing path, a plain file and a link to a
    // folder each count as 0.
    EXPECT_EQ(folderAllocatedSize(tree.path("missing")), 0);
    EXPECT_EQ(folderAllocatedSize(tree.path("device/top.plist")), 0);
    EXPECT_EQ(folderAllocatedSize(tree.path("device/link-to-folder")), 0);
}

TEST(SimulatorScannerTools, PresentWithEitherApplicationOrTheVariable) {
    {
        StandInTools tools("", /*developerDir=*/false);
        EXPECT_FALSE(xcodeIsInstalled());
        // Added after the first check under the same environment, so the second check also shows
        // that the earlier "no" was not remembered.
        tools.tree.makeDir("Applications/Xcode-beta.app");
        EXPECT_TRUE(xcodeIsInstalled());
    }
    {
        StandInTools tools("", /*developerDir=*/false);
        tools.tree.makeDir("Applications/Xcode.app");
        EXPECT_TRUE(xcodeIsInstalled());
    }
    {
        StandInTools tools("", /*developerDir=*/true);
        EXPECT_TRUE(xcodeIsInstalled());
    }
}

// hasVariable keeps its default here, so the real process environment is asked. The empty
// applications folder keeps an Xcode on the test machine from deciding the result.
TEST(SimulatorScannerTools, TheProcessEnvironmentCountsTheVariableEvenWhenEmpty) {
    FixtureTree tree;
    Environment environment;
    environment.applicationsFolder = tree.root();
    setEnvironmentForTesting(environment);
    {
        const testing::ScopedVariable unset("DEVELOPER_DIR", nullptr);
        EXPECT_FALSE(xcodeIsInstalled());
    }
    {
        const testing::ScopedVariable empty("DEVELOPER_DIR", "");
        EXPECT_TRUE(xcodeIsInstalled());
    }
    setEnvironmentForTesting(Environment{});
}

TEST(SimulatorScannerRun, GivesStandardOutputOnlyForStatusZero) {
    {
        // "$#" is the number of arguments, 4 here, which gives {"x": 4}. The line sent to standard
        // error must not appear in the result.
        StandInTools tools("echo 'on error' >&2; printf '{\"x\": %s}' \"$#\"");
        EXPECT_EQ(runXcrun({"simctl", "list", "devices", "--json"}, 20), std::optional<std::string>("{\"x\": 4}"));
        EXPECT_EQ(tools.calls(), "simctl list devices --json\n");
    }
    {
        StandInTools tools("echo partial; exit 3");
        EXPECT_EQ(runXcrun({"simctl"}, 20), std::nullopt);
    }
    {
        // "$$" is the script's own process id, so the tool ends by a signal and has no exit status
        // of zero to report.
        StandInTools tools("kill -TERM $$");
        EXPECT_EQ(runXcrun({"simctl"}, 20), std::nullopt);
    }
    {
        StandInTools tools("");
        Environment missing;
        missing.xcrunPath = tools.tree.path("no-such-tool");
        setEnvironmentForTesting(missing);
        EXPECT_EQ(runXcrun({"simctl"}, 20), std::nullopt);
    }
}

TEST(SimulatorScannerRun, ATimedOutToolIsStoppedAndGivesNothing) {
    // The tool's own child keeps the output open too, so stopping only the
    // tool would leave the read waiting for the whole sleep.
    StandInTools tools("echo started; sleep 30; echo finished");
    const auto start = std::chrono::steady_clock::now();
    // The limit is in seconds. The upper bound below is well under the 30 second sleep, so waiting
    // for the child would fail it, and the lower bound allows 50 ms of slack under the half
    // second.
    EXPECT_EQ(runXcrun({"simctl", "list"}, 0.5), std::nullopt);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    EXPECT_GE(elapsed, std::chrono::milliseconds(450));
}

// Each device stands for one case. The tests give AAAA-1 and EEEE-5 folders with content, BBBB-2
// is available, CCCC-3 never gets a folder and DDDD-4 gets only empty ones. The udid ".." would
// lead from the devices folder to its parent.
constexpr const char* listing = R"({"devices": {
    "com.apple.CoreSimulator.SimRuntime.iOS-16-4": [
        {"udid": "AAAA-1", "name": "iPhone 14", "isAvailable": false},
        {"udid": "BBBB-2", "name": "iPhone 15", "isAvailable": true},
        {"udid": "CCCC-3", "name": "No Folder", "isAvailable": false},
        {"udid": "DDDD-4", "name": "Empty Folder", "isAvailable": false},
        {"udid": "..", "name": "Escapes", "isAvailable": false}
    ],
    "com.apple.CoreSimulator.SimRuntime.watchOS-9": [
        {"udid": "EEEE-5", "name": "Apple Watch", "isAvailable": false, "dataPath": "/x"}
    ]}})";

TEST(SimulatorScannerList, OffersUnavailableDevicesWithAFolderThatAllocatesBytes) {
    // Quoting the here-document's delimiter makes the shell pass the JSON through unchanged.
    StandInTools tools(std::string("cat <<'JSON'\n") + listing + "\nJSON");
    tools.tree.writeFile(std::string(devicesPath) + "/AAAA-1/data/app.db", 40000);
    // The largest folder belongs to the available device, so its absence from the result is down
    // to availability and not size.
    tools.tree.writeFile(std::string(devicesPath) + "/BBBB-2/data/huge.bin", 900000);
    tools.tree.makeDir(std::string(devicesPath) + "/DDDD-4/data/Library");
    tools.tree.writeFile(std::string(devicesPath) + "/EEEE-5/.device.plist", 100);
    // Has to follow the write above, since creating an entry in a folder renews that folder's
    // modification time.
    tools.tree.setAge(std::string(devicesPath) + "/EEEE-5", 40);

    auto found = unavailableSimulators(tools.home());
    EXPECT_EQ(tools.calls(), "simctl list devices --json\n");
    ASSERT_EQ(found.size(), 2u);
    // Sorted so that the checks don't depend on the order in which the scanner returns devices.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.device.udid < b.device.udid; });

    const UnavailableDevice& phone = found[0];
    EXPECT_EQ(phone.device.udid, "AAAA-1");
    EXPECT_EQ(phone.device.name, "iPhone 14");
    EXPECT_FALSE(phone.device.isAvailable);
    EXPECT_EQ(phone.runtime, "com.apple.CoreSimulator.SimRuntime.iOS-16-4");
    EXPECT_EQ(phone.bytes, folderAllocatedSize(tools.devices("AAAA-1")));
    EXPECT_GE(phone.bytes, 40000);

    const UnavailableDevice& watch = found[1];
    // Found through its udid below the home folder, although its dataPath says "/x".
    EXPECT_EQ(watch.device.udid, "EEEE-5");
    EXPECT_EQ(watch.runtime, "com.apple.CoreSimulator.SimRuntime.watchOS-9");
    const double ageDays = ageInDays(std::chrono::system_clock::now(), watch.modified);
    // 0.01 days is a little over 14 minutes, ample for the time the test itself takes.
    EXPECT_NEAR(ageDays, 40.0, 0.01);
}

TEST(SimulatorScannerList, NothingWithoutToolsDevicesFolderOrAReadableAnswer) {
    {
        StandInTools tools(std::string("cat <<'JSON'\n") + listing + "\nJSON", /*developerDir=*/false);
        tools.tree.writeFile(std::string(devicesPath) + "/AAAA-1/data/app.db", 40000);
        EXPECT_TRUE(unavailableSimulators(tools.home()).empty());
        EXPECT_EQ(tools.calls(), "");  // no process at all
    }
    {
        StandInTools tools(std::string("cat <<'JSON'\n") + listing + "\nJSON");
        EXPECT_TRUE(unavailableSimulators(tools.tree.path("other-home")).empty());
        EXPECT_EQ(tools.calls(), "");
    }
    const std::string answers[] = {
        R"({"devices": {"r": [{"udid": "AAAA-1", "name": "n"}]}})",  // no isAvailable
        R"({"simulators": {}})",
        "[]",
    };
    for (const std::string& answer : answers) {
        StandInTools tools("cat <<'JSON'\n" + answer + "\nJSON");
        tools.tree.writeFile(std::string(devicesPath) + "/AAAA-1/data/app.db", 40000);
        EXPECT_TRUE(unavailableSimulators(tools.home()).empty()) << answer;
        // Shows that the tool did run, so the empty result comes from rejecting its answer and not
        // from stopping earlier.
        EXPECT_NE(tools.calls(), "");
    }
    {
        // The listing is complete and valid, but the exit status of 1 discards it.
        StandInTools tools(std::string("cat <<'JSON'\n") + listing + "\nJSON\nexit 1");
        tools.tree.writeFile(std::string(devicesPath) + "/AAAA-1/data/app.db", 40000);
        EXPECT_TRUE(unavailableSimulators(tools.home()).empty());
    }
}

TEST(SimulatorScannerDelete, ReportsExactlyTheDevicesWhoseFolderIsGone) {
    // The stand-in deletes the folder of every device it is given except
    // "STUCK", and says it succeeded either way.
    const std::string devices = std::string("\"$(dirname \"$0\")/") + devicesPath;
    // "shift 2" drops "simctl delete" and leaves the udids. The double quote opened at the start
    // of the devices string is closed after $udid, and dirname of $0 is the tree's root, where the
    // script lies.
    StandInTools tools("shift 2\nfor udid in \"$@\"; do [ \"$udid\" = STUCK ] || rm -rf " + devices +
                       "/$udid\"; done\nexit 0");
    for (const char* udid : {"AAAA-1", "BBBB-2", "STUCK"})
        tools.tree.writeFile(std::string(devicesPath) + "/" + udid + "/data/file", 100);

    const auto gone = deleteSimulators({"AAAA-1", "STUCK", "BBBB-2", "NEVER-THERE"}, tools.home());
    // All udids go to a single start of the tool, in the order given.
    EXPECT_EQ(tools.calls(), "simctl delete AAAA-1 STUCK BBBB-2 NEVER-THERE\n");
    // NEVER-THERE had no folder to begin with and still counts as gone, while STUCK is left out
    // despite the tool's exit status of 0.
    EXPECT_EQ(gone, (std::unordered_set<std::string>{"AAAA-1", "BBBB-2", "NEVER-THERE"}));
    EXPECT_TRUE(isThere(tools.devices("STUCK")));
}

TEST(SimulatorScannerDelete, TheFolderDecidesWhateverTheToolAnswers) {
    StandInTools tools("exit 1");
    tools.tree.writeFile(std::string(devicesPath) + "/AAAA-1/data/file", 100);
    EXPECT_EQ(deleteSimulators({"AAAA-1", "GONE"}, tools.home()), (std::unordered_set<std::string>{"GONE"}));

    Environment missing;
    missing.xcrunPath = tools.tree.path("no-such-tool");
    // Makes the tools count as present on any machine. Otherwise the result could be empty for
    // that reason, before the failing start is reached.
    missing.hasVariable = [](const std::string&) { return true; };
    setEnvironmentForTesting(missing);
    EXPECT_EQ(deleteSimulators({"AAAA-1", "GONE"}, tools.home()), (std::unordered_set<std::string>{"GONE"}));
}

TEST(SimulatorScannerDelete, StartsNothingWithoutUdidsOrTools) {
    {
        StandInTools tools("");
        EXPECT_TRUE(deleteSimulators({}, tools.home()).empty());
        EXPECT_EQ(tools.calls(), "");
    }
    {
        StandInTools tools("", /*developerDir=*/false);
        // GONE has no folder, yet it is not reported: without the tools the answer is empty,
        // unlike in the test above where a tool was expected but failed.
        EXPECT_TRUE(deleteSimulators({"GONE"}, tools.home()).empty());
        EXPECT_EQ(tools.calls(), "");
    }
}

}  // namespace
}  // namespace sparvel::SimulatorScanner
