#include "TreeGenerator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace sparvel::bench {
namespace {

constexpr int64_t kiB = 1024;
constexpr int64_t MiB = 1024 * kiB;
constexpr int64_t secondsPerDay = 86400;
constexpr int64_t partialDigestBytes = 64 * kiB;

// One file to write.
struct FileSpec {
    std::string path;
    int64_t size = 0;
    uint64_t seed = 0;          // equal seeds and sizes give identical bytes
    int64_t flipAt = -1;        // one byte here differs from the seed's content
    bool reserveOnly = false;   // blocks allocated but not written: only for sizes no other file has
    int64_t modified = 0;       // seconds since the epoch
};

struct Plan {
    std::vector<std::string> folders;  // parents before children
    std::vector<FileSpec> files;
    TreeSummary summary;
};

// How the files of one place look.
struct Profile {
    std::vector<const char*> extensions;  // "" gives a name without extension
    double minSize = 0, maxSize = 0;      // log-uniform
    double minAgeDays = 0, maxAgeDays = 0;
    int maxDepth = 1;
    bool bundleFolders = false;  // first-level folders named like bundle identifiers
};

// A folder tree in the making: its folders and the one being filled.
struct Place {
    std::string root;
    Profile profile;
    bool classified = false;  // searched for identical files and versions by a deep scan
    double weight = 0;
    std::vector<std::string> dirs;
    std::vector<int> depths;
    size_t current = 0;
    int roomInCurrent = 0;
};

const std::vector<const char*> words = {
    "notes",   "report",  "invoice", "photo",  "scan",    "summary", "budget", "letter", "plan",   "data",
    "export",  "sample",  "meeting", "chapter", "recipe", "travel",  "family", "receipt", "design", "lecture",
};
const std::vector<const char*> folderWords = {
    "archive", "misc", "work", "personal", "old stuff", "assets", "shared", "inbox", "year", "team",
};
const std::vector<const char*> codeFolderWords = {
    "src", "lib", "test", "docs", "tools", "node_modules", "build", "include", "scripts", "venv",
};
const std::vector<const char*> versionSuffixes = {
    "", " (2)", " copy", "_v2", " final", " 2024-03-05", "-draft", " v3.1", " (7)", "_old", " copy 2",
};
const std::vector<const char*> versionExtensions = {"docx", "pdf", "xlsx", "txt", "md", "psd", "png", "key"};
const std::vector<const char*> duplicateExtensions = {"jpg", "pdf", "mp4", "zip", "mov", "mp3", "psd", "dmg"};

uint64_t splitMix(uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

std::string twoLetters(uint64_t value) {
    return {static_cast<char>('a' + value % 26), static_cast<char>('a' + (value / 26) % 26)};
}

class Planner {
public:
    Planner(const TreeShape& shape, int64_t now) : shape_(shape), now_(now), rng_(shape.seed) {}

    Plan build() {
        addPlaces();
        const int64_t special = specialFileCount();
        fillPlaces(std::max<int64_t>(0, shape_.files - special));
        addUniqueLargeFiles();
        addDuplicateSets();
        addEqualSizePairs();
        addVersionGroups();
        plan_.summary.folders = static_cast<int64_t>(plan_.folders.size());
        plan_.summary.files = static_cast<int64_t>(plan_.files.size());
        for (const auto& file : plan_.files) plan_.summary.logicalBytes += file.size;
        return std::move(plan_);
    }

private:
    // Files that hold large data are capped at the count of a 200k-file
    // home, so a 1M-file tree stays within memory's page cache.
    int64_t bigScale() const { return std::min<int64_t>(shape_.files, 200000); }
    int64_t duplicateSetCount() const { return std::max<int64_t>(2, bigScale() / 700); }
    int64_t pairCount() const { return std::max<int64_t>(1, bigScale() / 1000); }
    int64_t uniqueLargeCount() const { return std::max<int64_t>(2, bigScale() / 200); }
    int64_t hugeCount() const { return std::max<int64_t>(1, bigScale() / 25000); }
    int64_t versionGroupCount() const { return std::max<int64_t>(2, shape_.files / 400); }
    int64_t specialFileCount() const {
        return duplicateSetCount() * 3 + pairCount() * 4 + uniqueLargeCount() + hugeCount() + versionGroupCount() * 4;
    }

    std::string home(const std::string& relative) const { return shape_.home + "/" + relative; }

    void addPlace(const std::string& relative, double weight, bool classified, Profile profile) {
        Place place;
        place.root = home(relative);
        place.profile = std::move(profile);
        place.classified = classified;
        place.weight = weight;
        addFolderPath(relative);
        place.dirs.push_back(place.root);
        place.depths.push_back(0);
        places_.push_back(std::move(place));
    }

    // Records every missing folder on the way to `relative`, parents first.
    void addFolderPath(const std::string& relative) {
        size_t position = 0;
        while (position != std::string::npos) {
            position = relative.find('/', position + 1);
            const std::string prefix = relative.substr(0, position);
            if (knownFolders_.insert(prefix).second) plan_.folders.push_back(home(prefix));
        }
    }

    void addPlaces() {
        const Profile documents{{"txt", "md", "pdf", "docx", "xlsx", "csv", "odt", "rtf", "json", "xml"}, 300, 64 * kiB, 0, 2500, 6};
        const Profile code{{"cpp", "h", "py", "js", "ts", "json", "md", "txt", "rs", "go", "html", "css"}, 100, 32 * kiB, 0, 1500, 8};
        const Profile caches{{"", "db", "cache", "bin", "json", "plist"}, 50, 128 * kiB, 0, 120, 5, true};
        addPlace("Documents", 0.26, true, documents);
        addPlace("Downloads", 0.05, true, {{"pdf", "zip", "dmg", "pkg", "txt", "jpg", "png", "csv", "docx", "gz"}, 1 * kiB, 256 * kiB, 0, 900, 2});
        addPlace("Desktop", 0.02, true, {{"png", "txt", "pdf", "docx", "jpg"}, 1 * kiB, 128 * kiB, 0, 400, 2});
        addPlace("Pictures", 0.08, true, {{"jpg", "jpeg", "png", "heic", "gif"}, 8 * kiB, 192 * kiB, 0, 3000, 4});
        addPlace("Music", 0.03, true, {{"mp3", "m4a", "wav"}, 16 * kiB, 256 * kiB, 0, 3000, 3});
        addPlace("Movies", 0.005, true, {{"mov", "mp4", "m4v", "srt"}, 10 * kiB, 256 * kiB, 0, 2000, 2});
        addPlace("Code", 0.18, true, code);
        addPlace("Projects", 0.04, true, {{"docx", "txt", "md", "py", "json", "png", "pdf"}, 200, 64 * kiB, 0, 1200, 5});
        addPlace("Books", 0.01, true, {{"pdf", "epub", "txt"}, 10 * kiB, 512 * kiB, 0, 3000, 2});
        addPlace("Library/Caches", 0.12, false, caches);
        addPlace(".cache", 0.06, false, caches);
        addPlace("Library/Logs", 0.02, false, {{"log", "txt", "gz"}, 500, 256 * kiB, 0, 200, 2});
        addPlace(".local/share/Trash/files", 0.01, false, {{"txt", "pdf", "jpg", "zip"}, 1 * kiB, 256 * kiB, 0, 30, 3});
        addFolderPath(".local/share/Trash/info");
        addPlace(".tmp", 0.005, false, {{"", "tmp", "log"}, 100, 100 * kiB, 0, 20, 2});
        addPlace("Library/Containers/com.apple.mail/Data/Library/Mail Downloads", 0.005, false,
                 {{"pdf", "jpg", "docx", "zip"}, 5 * kiB, 512 * kiB, 0, 900, 1});
        const int64_t containers = std::max<int64_t>(2, bigScale() / 2000);
        for (int64_t index = 0; index < containers; ++index)
            addPlace("Library/Containers/" + appIdentifier(index) + "/Data/Library/Caches", 0.03 / containers, false, caches);
        const int64_t supportFolders = std::max<int64_t>(2, bigScale() / 1000);
        for (int64_t index = 0; index < supportFolders; ++index)
            addPlace("Library/Application Support/" + appIdentifier(index), 0.05 / supportFolders, false,
                     {{"db", "json", "plist", "bin"}, 100, 64 * kiB, 40, 900, 3});
    }

    // Every fifth application is no longer installed (a bench's installed-app
    // check answers by the word in the name).
    static std::string appIdentifier(int64_t index) {
        return "com.example." + std::string(index % 5 == 4 ? "removed" : "installed") + std::to_string(index);
    }

    void fillPlaces(int64_t regularFiles) {
        double totalWeight = 0;
        for (const auto& place : places_) totalWeight += place.weight;
        for (auto& place : places_) {
            const auto count = static_cast<int64_t>(std::llround(regularFiles * place.weight / totalWeight));
            for (int64_t index = 0; index < count; ++index) addRegularFile(place);
        }
    }

    void addRegularFile(Place& place) {
        const Profile& profile = place.profile;
        const std::string folder = nextFolder(place);
        const char* extension = pick(profile.extensions);
        // Below 1,000,000 bytes and outside version groups, no search reads
        // these files, so their blocks are reserved rather than written.
        addFile(folder + "/" + freshName(extension), logUniform(profile.minSize, profile.maxSize), freshSeed(),
                ageInDays(profile.minAgeDays, profile.maxAgeDays))
            .reserveOnly = true;
    }

    // The folder that takes the next file: the current one while it has
    // room, else a new subfolder of a random shallow enough folder.
    std::string nextFolder(Place& place) {
        if (place.roomInCurrent > 0) {
            --place.roomInCurrent;
            return place.dirs[place.current];
        }
        size_t parent = uniform(place.dirs.size());
        for (int attempt = 0; attempt < 8 && place.depths[parent] >= place.profile.maxDepth; ++attempt)
            parent = uniform(place.dirs.size());
        if (place.depths[parent] >= place.profile.maxDepth) parent = 0;
        const std::string name = folderName(place, parent);
        const std::string path = place.dirs[parent] + "/" + name;
        plan_.folders.push_back(path);
        place.dirs.push_back(path);
        place.depths.push_back(place.depths[parent] + 1);
        place.current = place.dirs.size() - 1;
        place.roomInCurrent = static_cast<int>(4 + uniform(36));
        return path;
    }

    std::string folderName(const Place& place, size_t parent) {
        const std::string number = std::string(" ").append(std::to_string(++folderCounter_));
        if (place.profile.bundleFolders && parent == 0) return "org.vendor" + std::to_string(folderCounter_) + ".app" + twoLetters(folderCounter_);
        if (place.profile.maxDepth >= 8) return pick(codeFolderWords) + number;
        return pick(folderWords) + number;
    }

    std::string freshName(const std::string& extension) {
        char counter[24];
        std::snprintf(counter, sizeof counter, "%07lld", static_cast<long long>(++fileCounter_));
        std::string name = std::string(pick(words)) + "-" + counter;
        return extension.empty() ? name : name + "." + extension;
    }

    // A random folder of a classified place, chosen by the places' weights.
    std::string classifiedFolder() {
        double total = 0;
        for (const auto& place : places_)
            if (place.classified) total += place.weight;
        double point = std::uniform_real_distribution<double>(0, total)(rng_);
        for (const auto& place : places_) {
            if (!place.classified) continue;
            point -= place.weight;
            if (point <= 0) return place.dirs[uniform(place.dirs.size())];
        }
        return places_.front().root;
    }

    // Photos, songs, installers and documents of 1 MB to 12 MB, each of a
    // size no other file has, so no search reads them: they are reserved, not written.
    void addUniqueLargeFiles() {
        const std::vector<std::pair<const char*, const char*>> kinds = {
            {"Downloads", "dmg"}, {"Downloads", "pkg"}, {"Downloads", "zip"}, {"Pictures", "jpg"},
            {"Pictures", "heic"}, {"Music", "mp3"},     {"Documents", "pdf"}, {"Movies", "mov"},
        };
        for (int64_t index = 0; index < uniqueLargeCount(); ++index) {
            const auto& [folder, extension] = pick(kinds);
            addReserved(home(folder) + "/" + freshName(extension), 1000000, 12 * MiB, 0, 1500);
        }
        for (int64_t index = 0; index < hugeCount(); ++index)
            addReserved(home(index % 2 ? "Downloads" : "Movies") + "/" + freshName(index % 2 ? "iso" : "mov"),
                        100 * 1000 * 1000, 300 * MiB, 0, 1500);
    }

    void addReserved(const std::string& path, double minSize, double maxSize, double minAge, double maxAge) {
        const int64_t size = uniqueSize(minSize, maxSize);
        addFile(path, size, freshSeed(), ageInDays(minAge, maxAge)).reserveOnly = true;
    }

    // Sets of 2 to 4 identical files of 1 MB to 8 MB in random classified folders.
    void addDuplicateSets() {
        for (int64_t set = 0; set < duplicateSetCount(); ++set) {
            const int64_t size = uniqueSize(1000000, 8 * MiB);
            const uint64_t seed = freshSeed();
            const char* extension = pick(duplicateExtensions);
            const int copies = 2 + static_cast<int>(uniform(3));
            for (int copy = 0; copy < copies; ++copy)
                addFile(classifiedFolder() + "/" + freshName(extension), size, seed, ageInDays(0, 2000));
            ++plan_.summary.duplicateSets;
            plan_.summary.duplicateFiles += copies;
        }
    }

    // Pairs of equal size that differ only after their first 64 KiB, and
    // pairs of equal size that differ from the first block on.
    void addEqualSizePairs() {
        for (int64_t pair = 0; pair < pairCount(); ++pair) {
            const int64_t size = uniqueSize(1000000, 4 * MiB);
            const uint64_t seed = freshSeed();
            addFile(classifiedFolder() + "/" + freshName("pdf"), size, seed, ageInDays(0, 1000));
            addFile(classifiedFolder() + "/" + freshName("pdf"), size, seed, ageInDays(0, 1000)).flipAt =
                partialDigestBytes + static_cast<int64_t>(uniform(static_cast<uint64_t>(size - partialDigestBytes)));
            ++plan_.summary.nearIdenticalPairs;
        }
        for (int64_t pair = 0; pair < pairCount(); ++pair) {
            const int64_t size = uniqueSize(1000000, 4 * MiB);
            addFile(classifiedFolder() + "/" + freshName("mov"), size, freshSeed(), ageInDays(0, 1000));
            addFile(classifiedFolder() + "/" + freshName("mov"), size, freshSeed(), ageInDays(0, 1000));
        }
    }

    // Documents named alike apart from a version suffix: 2 to 6 per group,
    // mostly in one folder; a few groups of 9 or more, which are too many to be versions.
    void addVersionGroups() {
        for (int64_t group = 0; group < versionGroupCount(); ++group) {
            const bool crowded = group % 50 == 49;
            const size_t members = crowded ? 9 + uniform(2) : 2 + uniform(5);
            const std::string base = std::string(pick(words)) + " " + pick(folderWords) + " " + twoLetters(freshSeed());
            const std::string extension = pick(versionExtensions);
            const std::string sameFolder = classifiedFolder();
            const bool together = uniform(10) < 7;
            for (size_t member = 0; member < members; ++member) {
                std::string suffix = member < versionSuffixes.size() ? versionSuffixes[member]
                                                                    : " (" + std::to_string(member + 10) + ")";
                const std::string folder = together ? sameFolder : classifiedFolder();
                addFile(folder + "/" + base + suffix + "." + extension, logUniform(4096, 400 * kiB), freshSeed(),
                        ageInDays(0, 1500));
            }
            ++plan_.summary.versionGroups;
        }
    }

    FileSpec& addFile(const std::string& path, int64_t size, uint64_t seed, int64_t modified) {
        if (!knownFiles_.insert(path).second) return addFile(uniqueVariant(path), size, seed, modified);
        plan_.files.push_back({path, size, seed, -1, false, modified});
        return plan_.files.back();
    }

    // Two version groups can draw the same base name in one folder; the later one gets a marker.
    std::string uniqueVariant(const std::string& path) {
        const auto dot = path.rfind('.');
        const auto slash = path.rfind('/');
        std::string marker = " ";
        marker += twoLetters(freshSeed());
        marker += twoLetters(freshSeed());
        if (dot == std::string::npos || dot < slash) return path + marker;
        return path.substr(0, dot) + marker + path.substr(dot);
    }

    int64_t uniqueSize(double minSize, double maxSize) {
        for (;;) {
            const int64_t size = logUniform(minSize, maxSize);
            if (usedLargeSizes_.insert(size).second) return size;
        }
    }

    int64_t logUniform(double minSize, double maxSize) {
        const double exponent = std::uniform_real_distribution<double>(std::log(minSize), std::log(maxSize))(rng_);
        return static_cast<int64_t>(std::exp(exponent));
    }

    int64_t ageInDays(double minDays, double maxDays) {
        const double days = std::uniform_real_distribution<double>(minDays, maxDays)(rng_);
        return now_ - static_cast<int64_t>(days * secondsPerDay);
    }

    uint64_t freshSeed() { return rng_(); }
    size_t uniform(uint64_t bound) { return static_cast<size_t>(bound ? rng_() % bound : 0); }
    template <typename List>
    const typename List::value_type& pick(const List& list) { return list[uniform(list.size())]; }

    const TreeShape& shape_;
    const int64_t now_;
    std::mt19937_64 rng_;
    Plan plan_;
    std::vector<Place> places_;
    std::set<std::string> knownFolders_;
    std::set<std::string> knownFiles_;
    std::set<int64_t> usedLargeSizes_;
    int64_t folderCounter_ = 0;
    int64_t fileCounter_ = 0;
};

// Pseudo-random bytes shared by every file; each 4 KiB block of a file gets
// its own stamp from the file's seed, so files of different seeds differ in
// every block while filling stays a memory copy.
class ContentSource {
public:
    explicit ContentSource(uint64_t treeSeed) : pool_(2 * MiB) {
        uint64_t state = treeSeed;
        for (size_t index = 0; index + 8 <= pool_.size(); index += 8) {
            state = splitMix(state);
            std::memcpy(pool_.data() + index, &state, 8);
        }
    }

    // Fills `buffer` with `length` bytes of the file's content starting at `offset`.
    void fill(const FileSpec& file, int64_t offset, size_t length, unsigned char* buffer) const {
        const size_t start = static_cast<size_t>((file.seed % 256) * 4096);
        std::memcpy(buffer, pool_.data() + start, length);
        for (int64_t block = offset / 4096; block * 4096 < offset + static_cast<int64_t>(length); ++block) {
            const uint64_t stamp = splitMix(file.seed ^ splitMix(static_cast<uint64_t>(block)));
            const int64_t at = block * 4096 - offset;
            if (at >= 0) std::memcpy(buffer + at, &stamp, std::min<size_t>(8, length - static_cast<size_t>(at)));
        }
        if (file.flipAt >= offset && file.flipAt < offset + static_cast<int64_t>(length))
            buffer[file.flipAt - offset] ^= 0x5a;
    }

private:
    std::vector<unsigned char> pool_;
};

bool writeAll(int fd, const unsigned char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool writeContent(int fd, const FileSpec& file, const ContentSource& content, std::vector<unsigned char>& buffer,
                  bool sparse) {
    if (file.reserveOnly && sparse)
        return file.size == 0 ||
               (::posix_fallocate(fd, 0, std::min<int64_t>(file.size, 4096)) == 0 && ::ftruncate(fd, file.size) == 0);
    if (file.reserveOnly) return file.size == 0 || ::posix_fallocate(fd, 0, file.size) == 0;
    for (int64_t offset = 0; offset < file.size;) {
        const size_t length = static_cast<size_t>(std::min<int64_t>(file.size - offset, MiB));
        content.fill(file, offset, length, buffer.data());
        if (!writeAll(fd, buffer.data(), length)) return false;
        offset += static_cast<int64_t>(length);
    }
    return true;
}

// Creates the file, writes it and dates it; false on any failure.
bool writeFile(const FileSpec& file, const ContentSource& content, std::vector<unsigned char>& buffer, bool sparse) {
    const int fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeContent(fd, file, content, buffer, sparse);
    const timespec times[2] = {{file.modified, 0}, {file.modified, 0}};
    ok = ok && ::futimens(fd, times) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool writeFiles(const Plan& plan, const TreeShape& shape, std::string& error) {
    const ContentSource content(shape.seed);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto worker = [&] {
        std::vector<unsigned char> buffer(MiB);
        for (size_t index = next++; index < plan.files.size() && !failed; index = next++) {
            if (writeFile(plan.files[index], content, buffer, shape.sparse)) continue;
            std::lock_guard guard(errorLock);
            if (!failed.exchange(true)) error = "cannot write " + plan.files[index].path + ": " + std::strerror(errno);
        }
    };
    const unsigned count = shape.threads ? shape.threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned index = 0; index < count; ++index) threads.emplace_back(worker);
    for (auto& thread : threads) thread.join();
    return !failed;
}

bool makeFolders(const TreeShape& shape, const Plan& plan, std::string& error) {
    if (::mkdir(shape.home.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot create " + shape.home + ": " + std::strerror(errno);
        return false;
    }
    for (const auto& folder : plan.folders) {
        if (::mkdir(folder.c_str(), 0755) == 0) continue;
        error = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    // The per-user temporary folder must be the user's own and closed to others.
    if (::chmod((shape.home + "/.tmp").c_str(), 0700) == 0) return true;
    error = "cannot close " + shape.home + "/.tmp to others: " + std::strerror(errno);
    return false;
}

bool writeManifest(const TreeShape& shape, std::string& error) {
    const std::string text = "files=" + std::to_string(shape.files) + " seed=" + std::to_string(shape.seed) +
                             (shape.sparse ? " sparse" : "") + "\n";
    const std::string path = shape.home + "/" + treeManifestName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace

std::optional<TreeSummary> generateTree(const TreeShape& shape, std::string& error) {
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    const Plan plan = Planner(shape, now).build();
    if (!makeFolders(shape, plan, error) || !writeFiles(plan, shape, error) || !writeManifest(shape, error))
        return std::nullopt;
    return plan.summary;
}

}  // namespace sparvel::bench
