/*
 * Builds fixture folders and points the process's environment at them, so that models scan these
 * instead of the user's own files. The per-user system folders are set once for the run, while
 * each call of makeHome switches to a new home. Earlier homes stay in homes_ until this object is
 * destroyed, and models from newModel are its children. The environment and the directory reader
 * belong to the process, so a change affects all models in it.
 */
#include "AppTestSupport.h"

#include <cstdlib>
#include <string>

#include <chrono>
#include <thread>

#include "DirectoryContents.h"
#include "DirectoryListing.h"
#include "ReviewModel.h"
#include "ReviewModelTesting.h"

namespace sparvel::testing {
namespace {

constexpr int64_t megabyte = 1000 * 1000;

// The age is set last, since writing the file gives it a fresh time. `name` may contain a folder,
// as in "batch/log-0.log".
void writeOldLog(FixtureTree& tree, const std::string& name) {
    const std::string relative = "home/Library/Logs/" + name;
    tree.writeFile(relative, 4096);
    tree.setAge(relative, 60);
}

}  // namespace

AppTestSupport::AppTestSupport(QObject* parent) : QObject(parent) {}
AppTestSupport::~AppTestSupport() = default;

void AppTestSupport::useFixtureSystemFolders() {
    // Static, because the variables set below go on naming its folders after this call returns.
    static FixtureTree system;
    system.makeDir("cache");
    system.makeDir("tmp");
    system.makeDir("config");
    system.chmod("tmp", 0700);
    ::setenv("XDG_CACHE_HOME", system.path("cache").c_str(), 1);
    ::setenv("TMPDIR", system.path("tmp").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", system.path("config").c_str(), 1);
}

void AppTestSupport::setSlowListings(bool slow) {
    // The reader stays replaced until a call with false; an empty function takes the slow one
    // away.
    if (!slow) return setDirectoryReaderForTesting({});
    setDirectoryReaderForTesting([](const std::string& path, ResourceKeys keys) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return directoryContents(path, keys);
    });
}

// The parent also keeps the QML engine from claiming the returned object and collecting it.
QObject* AppTestSupport::newModel() { return new ReviewModel(this); }

// `model` must come from newModel: the cast gives null for any other type, and the result is
// dereferenced.
void AppTestSupport::setBusy(QObject* model, bool busy) {
    ReviewModelTesting::setBusy(*qobject_cast<ReviewModel*>(model), busy);
}

// A flavour that matches no branch gives an empty home, which is how "empty" works. The variables
// are set only after the tree is filled.
QString AppTestSupport::makeHome(const QString& flavour) {
    auto tree = std::make_unique<FixtureTree>();
    const std::string home = tree->makeDir("home");
    if (flavour == QLatin1String("one") || flavour == QLatin1String("linked")) writeOldLog(*tree, "app.log");
    if (flavour == QLatin1String("many"))
        for (int i = 0; i < 1234; ++i) writeOldLog(*tree, "batch/log-" + std::to_string(i) + ".log");
    if (flavour == QLatin1String("linked")) {
        tree->makeDir("elsewhere");
        // The link's target lies beside the home folder, not inside it.
        tree->symlink(tree->path("elsewhere"), "home/Music");
    }
    if (flavour == QLatin1String("mixed")) {
        tree->writeFile("home/Library/Caches/org.example.Browser/data", 3 * megabyte);
        tree->writeFile("home/Downloads/Setup.dmg", 2 * megabyte);
        tree->setAge("home/Downloads/Setup.dmg", 45);
        tree->writeFile("home/Movies/Holiday.mov", 101 * megabyte);
        // This is the Trash of the data folder that XDG_DATA_HOME names below.
        tree->writeFile("home/.local/share/Trash/files/notes.txt", 5000);
        writeOldLog(*tree, "app.log");
    }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    // Moving the pointer leaves the tree itself in place, so the path returned stays valid.
    homes_.push_back(std::move(tree));
    return QString::fromStdString(home);
}

}  // namespace sparvel::testing
