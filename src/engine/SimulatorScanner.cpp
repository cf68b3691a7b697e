/*
 * Finds the simulator devices that the developer tools report as unavailable but whose folders
 * still take up disk space, and deletes chosen ones. Listing runs simctl through xcrun, decodes
 * its JSON strictly, then measures each device folder below the home folder. Deleting runs the
 * same tool, then judges the outcome by what is left on disk. The tool locations sit in one shared
 * Environment that is copied under a lock, so a replacement affects only calls that read it
 * afterwards.
 */
#include "SimulatorScanner.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "DirectoryContents.h"

namespace sparvel::SimulatorScanner {
namespace {

constexpr double listTimeoutSeconds = 20;
constexpr double deleteTimeoutSeconds = 120;

std::mutex environmentLock;
Environment currentEnvironment;

// Hands out a copy, so no caller holds the lock while it checks files or waits for a child
// process. Each caller takes its own copy: within one listing, xcodeIsInstalled and runXcrun read
// the environment separately.
Environment environment() {
    std::lock_guard lock(environmentLock);
    return currentEnvironment;
}

std::string devicesFolder(const std::string& home) { return home + "/Library/Developer/CoreSimulator/Devices"; }

// The file manager's existence test: follows links, so a dangling one is not there.
bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// Anything at all at `path`, a link included.
bool anythingAt(const std::string& path) {
    // With lstat, a dangling link left under a device's name still counts as present, so
    // deleteSimulators does not report that device as gone.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// A udid names a folder inside the devices folder; one that would reach
// elsewhere ("..", a slash) is never measured, offered or counted as deleted.
bool isPlainFolderName(const std::string& name) {
    // An empty name or "." would make the joined path the devices folder itself. A zero byte would
    // end the path early once it is passed on through c_str().
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

Date modificationDate(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return distantPast();
    // Seconds and nanoseconds are added before the cast, so the fraction is kept as far as the
    // resolution of Date allows.
    const auto sinceEpoch =
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return Date(std::chrono::duration_cast<Date::duration>(sinceEpoch));
}

std::vector<std::string> splitDroppingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The last piece sets `start` to size + 1, which ends the loop. Empty text takes one round and
    // yields no pieces, and "a--b" split at '-' yields "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Gives none for a missing or mistyped key, which makes decodeDeviceList reject the whole list.
std::optional<Device> decodeDevice(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto udid = value.find("udid");
    const auto name = value.find("name");
    const auto isAvailable = value.find("isAvailable");
    if (udid == value.end() || !udid->is_string() || name == value.end() || !name->is_string() ||
        isAvailable == value.end() || !isAvailable->is_boolean())
        return std::nullopt;
    Device device{udid->get<std::string>(), name->get<std::string>(), isAvailable->get<bool>(), std::nullopt};
    // This key is optional: absent and null both leave `dataPath` empty, but a value of another
    // type rejects the device.
    if (const auto dataPath = value.find("dataPath"); dataPath != value.end() && !dataPath->is_null()) {
        if (!dataPath->is_string()) return std::nullopt;
        device.dataPath = dataPath->get<std::string>();
    }
    return device;
}

// Adds the allocated bytes of every regular file below `folder`, hidden ones
// included; links are counted as themselves, never followed.
int64_t allocatedBelow(const std::string& folder) {
    const auto names = directoryNames(folder);
    // A folder that cannot be listed adds 0 and the walk goes on, so the total covers only what
    // could be read.
    if (!names) return 0;
    int64_t total = 0;
    for (const std::string& name : *names) {
        const std::string path = folder + "/" + name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) continue;
        // st_blocks counts units of 512 bytes whatever the volume's own block size, so 8 blocks
        // are 4096 bytes. A sparse file therefore counts with what it occupies, not with its
        // length.
        if (S_ISREG(status.st_mode)) total += static_cast<int64_t>(status.st_blocks) * 512;
        else if (S_ISDIR(status.st_mode)) total += allocatedBelow(path);
    }
    return total;
}

}  // namespace

void setEnvironmentForTesting(Environment replacement) {
    std::lock_guard lock(environmentLock);
    currentEnvironment = std::move(replacement);
}

bool xcodeIsInstalled() {
    const Environment tools = environment();
    if (exists(tools.applicationsFolder + "/Xcode.app")) return true;
    if (exists(tools.applicationsFolder + "/Xcode-beta.app")) return true;
    // When `hasVariable` is set it replaces the process environment completely. Either way only
    // the presence of the variable matters, not its value.
    if (tools.hasVariable) return tools.hasVariable("DEVELOPER_DIR");
    return std::getenv("DEVELOPER_DIR") != nullptr;
}

std::optional<std::string> runXcrun(const std::vector<std::string>& arguments, double timeoutSeconds) {
    ChildProcess::Request request;
    request.program = environment().xcrunPath;
    request.arguments = arguments;
    request.errorOutput = ChildProcess::ErrorOutput::discard;
    request.timeoutSeconds = timeoutSeconds;
    auto outcome = ChildProcess::run(request);
    // A child that could not be started holds another alternative, so `finished` is null and the
    // check below covers that case too.
    auto* finished = std::get_if<ChildProcess::Finished>(&outcome);
    // Output cut short by the time-out is never trusted, whatever the status.
    if (!finished || finished->timedOut || finished->exitStatus != 0) return std::nullopt;
    return std::move(finished->standardOutput);
}

int64_t folderAllocatedSize(const std::string& folder) {
    struct stat status {};
    // A link standing in for the folder measures 0 instead of leading the walk elsewhere. The
    // folder's own blocks are not part of the sum.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return 0;
    return allocatedBelow(folder);
}

// Takes the last dotted part and turns its dashes into a name and a version:
// "com.apple.CoreSimulator.SimRuntime.iOS-17-2" gives "iOS-17-2", then "iOS 17.2". Text without
// any usable part comes back as it is.
std::string runtimeDisplayName(const std::string& identifier) {
    const auto parts = splitDroppingEmpty(identifier, '.');
    if (parts.empty()) return identifier;
    const std::string& last = parts.back();
    const auto pieces = splitDroppingEmpty(last, '-');
    if (pieces.empty()) return last;
    if (pieces.size() == 1) return pieces.front();
    std::string version;
    for (size_t index = 1; index < pieces.size(); ++index) {
        if (index > 1) version += '.';
        version += pieces[index];
    }
    return pieces.front() + " " + version;
}

std::optional<DeviceList> decodeDeviceList(const std::string& json) {
    // With exceptions off, malformed JSON yields a discarded value, which the next line turns into
    // none.
    const auto root = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    const auto devices = root.find("devices");
    if (devices == root.end() || !devices->is_object()) return std::nullopt;
    DeviceList list;
    for (const auto& [runtime, entries] : devices->items()) {
        if (!entries.is_array()) return std::nullopt;
        // Indexing creates the entry at once, so a runtime with an empty array is still listed,
        // with no devices.
        std::vector<Device>& decoded = list.devices[runtime];
        for (const auto& entry : entries) {
            auto device = decodeDevice(entry);
            if (!device) return std::nullopt;
            decoded.push_back(std::move(*device));
        }
    }
    return list;
}

std::vector<UnavailableDevice> unavailableSimulators(const std::string& home) {
    const std::string folder = devicesFolder(home);
    // The file checks come first, so no child process is started when there is no devices folder
    // or no Xcode.
    if (!exists(folder) || !xcodeIsInstalled()) return {};
    const auto output = runXcrun({"simctl", "list", "devices", "--json"}, listTimeoutSeconds);
    if (!output) return {};
    const auto list = decodeDeviceList(*output);
    if (!list) return {};
    std::vector<UnavailableDevice> found;
    for (const auto& [runtime, devices] : list->devices) {
        for (const Device& device : devices) {
            if (device.isAvailable || !isPlainFolderName(device.udid)) continue;
            // The path is built from the udid, not from `dataPath`, so what is measured here is
            // the same folder that deleteSimulators looks for later.
            const std::string deviceFolder = folder + "/" + device.udid;
            const int64_t bytes = folderAllocatedSize(deviceFolder);
            // Missing and empty folders measure 0 and are dropped, which keeps the promise that
            // `bytes` is at least 1.
            if (bytes < 1) continue;
            found.push_back({runtime, device, bytes, modificationDate(deviceFolder)});
        }
    }
    return found;
}

std::unordered_set<std::string> deleteSimulators(const std::vector<std::string>& udids, const std::string& home) {
    if (udids.empty() || !xcodeIsInstalled()) return {};
    std::vector<std::string> arguments{"simctl", "delete"};
    arguments.insert(arguments.end(), udids.begin(), udids.end());
    // The result is ignored because a failed or timed-out run may still have removed some of the
    // devices; the check of each folder below decides.
    runXcrun(arguments, deleteTimeoutSeconds);
    const std::string folder = devicesFolder(home);
    std::unordered_set<std::string> gone;
    // A udid whose folder did not exist beforehand also counts as gone, and repeated udids
    // collapse into one entry of the set.
    for (const std::string& udid : udids)
        if (isPlainFolderName(udid) && !anythingAt(folder + "/" + udid)) gone.insert(udid);
    return gone;
}

}  // namespace sparvel::SimulatorScanner
