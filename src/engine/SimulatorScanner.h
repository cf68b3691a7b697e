#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Date.h"

namespace sparvel::SimulatorScanner {

struct Device {
    std::string udid;
    std::string name;
    bool isAvailable = false;
    std::optional<std::string> dataPath;
};

struct DeviceList {
    std::map<std::string, std::vector<Device>> devices;  // runtime identifier -> devices
};

// A device whose runtime is gone, with what its data folder holds.
struct UnavailableDevice {
    std::string runtime;  // the runtime identifier the device list files it under
    Device device;
    int64_t bytes = 0;  // allocated size of the device folder, at least 1
    Date modified;      // the folder's content modification date; the distant past when unreadable
};

// Where the developer tools are looked for; tests point these at stand-ins.
struct Environment {
    std::string xcrunPath = "/usr/bin/xcrun";
    std::string applicationsFolder = "/Applications";
    std::function<bool(const std::string&)> hasVariable;  // empty: the process environment
};
void setEnvironmentForTesting(Environment environment);  // a default Environment restores the real one

// Devices whose runtime is gone and whose folder allocates bytes; empty when the tools or the devices folder are absent.
std::vector<UnavailableDevice> unavailableSimulators(const std::string& home);
// Deletes the devices; returns the udids whose folder is gone afterwards.
std::unordered_set<std::string> deleteSimulators(const std::vector<std::string>& udids, const std::string& home);

bool xcodeIsInstalled();
// Standard output of the tool when it exits with status 0 within `timeoutSeconds`; none otherwise.
std::optional<std::string> runXcrun(const std::vector<std::string>& arguments, double timeoutSeconds);
int64_t folderAllocatedSize(const std::string& folder);
std::string runtimeDisplayName(const std::string& identifier);
// None when a required key is missing or has another type.
std::optional<DeviceList> decodeDeviceList(const std::string& json);

}  // namespace sparvel::SimulatorScanner
