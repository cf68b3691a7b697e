/*
 * Gives tests a private home folder, private cache and temporary folders, and helpers for building
 * items and waiting on the event loop. The environment variables are the shared state: the cache
 * and temporary ones are set once per process, while the home ones belong to a FixtureHome. The
 * original TMPDIR is remembered before it is replaced, so that later homes can still be made
 * there.
 */
#include "ModelFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>

#include "FileStamp.h"

namespace sparvel::testing {
namespace {

// An unset variable gives nullopt, while one set to empty gives an empty string. The value is
// copied because a later setenv may invalidate getenv's pointer.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Where fixture trees are made: the temporary folder the process started with.
const std::optional<std::string>& originalTemporaryFolder() {
    static const std::optional<std::string> folder = environment("TMPDIR");
    return folder;
}

}  // namespace

void useFixtureSystemFolders() {
    // Must come first: this call fixes the remembered value, and after the setenv below it would
    // record the fixture folder instead.
    originalTemporaryFolder();
    static FixtureTree system;
    // A static initializer runs once, so repeated calls change nothing.
    static bool installed = [] {
        system.makeDir("cache");
        system.makeDir("tmp");
        system.chmod("tmp", 0700);
        ::setenv("XDG_CACHE_HOME", system.path("cache").c_str(), 1);
        ::setenv("TMPDIR", system.path("tmp").c_str(), 1);
        return true;
    }();
    (void)installed;
}

FixtureHome::FixtureHome() {
    useFixtureSystemFolders();
    // Homes lie outside the per-user temporary folder, which is a cache root of every scan.
    {
        const ScopedVariable temporary("TMPDIR", originalTemporaryFolder());
        tree_ = std::make_unique<FixtureTree>();
    }

    home_ = tree_->makeDir("home");
    homeVariable_.emplace("HOME", home_);
    dataHomeVariable_.emplace("XDG_DATA_HOME", home_ + "/.local/share");
}

// Members go in reverse order of declaration, so both variables are released before the tree they
// point into.
FixtureHome::~FixtureHome() = default;

std::string FixtureHome::path(std::string_view relative) const {
    return home_ + "/" + std::string(relative);
}

std::string FixtureHome::writeFile(std::string_view relative, int64_t size, uint32_t seed) {
    return tree_->writeFile("home/" + std::string(relative), size, seed);
}

void FixtureHome::setAge(std::string_view relative, double days) {
    tree_->setAge("home/" + std::string(relative), days);
}

std::string FixtureHome::trashFiles() const {
    // Must stay in step with the XDG_DATA_HOME value set in the constructor.
    return home_ + "/.local/share/Trash/files";
}

Candidate candidateFor(const std::string& path, Category category, std::optional<std::string> duplicateKey,
                       std::optional<std::string> cacheFolder) {
    Candidate candidate;
    std::optional<FileStamp> stamp = fileStamp(path, true);
    if (!stamp) {
        // ADD_FAILURE marks the test as failed but continues, because ASSERT macros cannot be used
        // in a function that returns a value. The caller gets a default candidate.
        ADD_FAILURE() << "no stamp for " << path;
        return candidate;
    }
    candidate.url = path;
    candidate.category = category;
    candidate.stamp = *stamp;
    candidate.modified =
        Date(std::chrono::seconds(stamp->modified.seconds)) +
        std::chrono::duration_cast<Date::duration>(std::chrono::nanoseconds(stamp->modified.nanoseconds));
    candidate.duplicateKey = std::move(duplicateKey);
    candidate.cacheFolder = std::move(cacheFolder);
    return candidate;
}

ReviewItem demoItem(std::string id, ItemKind kind, int64_t bytes, int secondsAfterEpoch, bool canRemove) {
    ReviewItem item;
    item.id = std::move(id);
    item.kind = kind;
    // Copies from item.id because id has already been moved from.
    item.title = item.id;
    item.bytes = bytes;
    item.date = Date(std::chrono::seconds(secondsAfterEpoch));
    item.canRemove = canRemove;
    item.source = DemoSource{};
    return item;
}

// The condition is tested before the first spin and once more at the end, so it may run many times
// and should have no side effects. processEvents returns at once when nothing is pending, and the
// short sleep keeps the loop from using a full core.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeout.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

bool pathExists(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a dangling symbolic link counts as existing. Any error, not
    // just a missing file, gives false.
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace sparvel::testing
