/*
 * Works out which folders of a home tree the benchmark covers, builds the find, jdupes and rmlint
 * command lines over them, and counts the identical files the latter two report. The folder lists
 * are read from disk once and then feed both the scan's options and the peers' arguments, which
 * keeps the comparison fair. Nothing is run here: the command builders only return argument lists,
 * and the counters read the output files after a tool has finished.
 */
#include "PeerCommands.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "HomeFolder.h"

namespace sparvel::bench {
namespace {

// Used both to add these folders and to keep them from being added again as ordinary subfolders of
// the home folder.
const std::vector<std::string> standardFolders = {"Downloads", "Desktop", "Documents", "Movies", "Music", "Pictures"};

// Uses lstat so that a symbolic link to a folder does not count; following one could lead out of
// the tree or cover the same files twice.
bool isRealFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The non-hidden entries of `folder` that are real folders, sorted by name.
std::vector<std::string> subfolderNames(const std::string& folder) {
    // A folder that is missing or cannot be opened gives an empty list, so a tree without
    // containers needs no special case.
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (!name.empty() && name[0] != '.' && isRealFolder(folder + "/" + name)) names.push_back(name);
    }
    ::closedir(directory);
    // readdir promises no order; sorting gives the commands the same arguments in every run.
    std::sort(names.begin(), names.end());
    return names;
}

void addIfFolder(std::vector<std::string>& list, const std::string& path) {
    if (isRealFolder(path)) list.push_back(path);
}

}  // namespace

// The final 1 in each call replaces a value the session has already set.
void useTreeAsUserFolders(const std::string& home) {
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("TMPDIR", (home + "/.tmp").c_str(), 1);
}

BenchFolders benchFolders(const std::string& home) {
    BenchFolders folders;
    // The flag is true for the cache folder and false for the temporary one; a folder that does
    // not exist is left out.
    for (const auto& [path, grouped] : {std::pair{home + "/.cache", true}, std::pair{home + "/.tmp", false}})
        if (isRealFolder(path)) folders.systemRoots.emplace_back(path, grouped);

    for (const auto& name : standardFolders) addIfFolder(folders.standardRoots, home + "/" + name);
    addIfFolder(folders.standardRoots, home + "/Library/Caches");
    addIfFolder(folders.standardRoots, home + "/Library/Logs");
    addIfFolder(folders.standardRoots, homeTrashFiles(home));
    for (const auto& container : subfolderNames(home + "/Library/Containers"))
        addIfFolder(folders.standardRoots, home + "/Library/Containers/" + container + "/Data/Library/Caches");
    // The system roots join the standard roots too, so find also walks them.
    for (const auto& [path, grouped] : folders.systemRoots) folders.standardRoots.push_back(path);

    for (const auto& name : standardFolders) addIfFolder(folders.classifiedFolders, home + "/" + name);
    // Adds the remaining folders after the standard ones, skipping those already listed. A home
    // with Downloads, Library and Projects gives Downloads, then Projects.
    for (const auto& name : subfolderNames(home)) {
        const bool standard = std::find(standardFolders.begin(), standardFolders.end(), name) != standardFolders.end();
        if (!standard && name != "Library" && name != "Applications") folders.classifiedFolders.push_back(home + "/" + name);
    }
    return folders;
}

std::vector<std::string> findCommand(const BenchFolders& folders) {
    std::vector<std::string> command = {"find"};
    command.insert(command.end(), folders.standardRoots.begin(), folders.standardRoots.end());
    // Printing size and modification time makes find read each file's metadata and not just its
    // name.
    command.insert(command.end(), {"-printf", "%s %T@\n"});
    return command;
}

std::vector<std::string> jdupesCommand(const BenchFolders& folders) {
    std::vector<std::string> command = {"jdupes", "-q", "-r", "-X", "size+=:1000000"};
    command.insert(command.end(), folders.classifiedFolders.begin(), folders.classifiedFolders.end());
    return command;
}

std::vector<std::string> rmlintCommand(const BenchFolders& folders, const std::string& jsonPath) {
    // rmlint passes over hidden files unless told otherwise.
    std::vector<std::string> command = {"rmlint", "--size", "1M", "--hidden", "-o", "json:" + jsonPath};
    command.insert(command.end(), folders.classifiedFolders.begin(), folders.classifiedFolders.end());
    return command;
}

DuplicateCount countJdupesOutput(const std::string& outputPath) {
    DuplicateCount count;
    std::ifstream input(outputPath);
    std::string line;
    bool inSet = false;
    while (std::getline(input, line)) {
        if (line.empty()) {
            inSet = false;
            continue;
        }
        // A set is counted at its first path, so repeated blank lines add nothing: two paths, a
        // blank line and two more paths give 4 files in 2 sets.
        if (!inSet) ++count.sets;
        inSet = true;
        ++count.files;
    }
    return count;
}

DuplicateCount countRmlintOutput(const std::string& jsonPath) {
    DuplicateCount count;
    std::ifstream input(jsonPath);
    // With exceptions turned off, a missing or broken file yields a value that is not an array,
    // and the count stays at zero.
    const auto document = nlohmann::json::parse(input, nullptr, false);
    if (!document.is_array()) return count;
    std::set<std::string> digests;
    for (const auto& entry : document) {
        if (!entry.is_object() || entry.value("type", "") != "duplicate_file") continue;
        ++count.files;
        // Entries with the same digest form one set: three entries with digests a, a and b give 3
        // files in 2 sets.
        digests.insert(entry.value("checksum", ""));
    }
    count.sets = static_cast<int64_t>(digests.size());
    return count;
}

// Checks the PATH folders in order for an executable entry of that name, with a short default list
// when PATH is unset.
bool programExists(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace sparvel::bench
