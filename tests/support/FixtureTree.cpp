/*
 * Builds a throwaway folder of files, links, ages and modes for a test and deletes it again in the
 * destructor. Names are relative to the root and go through path(), and system calls that fail
 * during the building throw through check(). The last part runs a callback under the permissions
 * set in the tree: root would bypass them, so the tree is handed to another user and a forked
 * child gives up root before it calls back. Its result returns as an exit status or, for text,
 * through a pipe.
 */
#include "FixtureTree.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace sparvel::testing {
namespace {

void check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what);
}

// Makes the folders accessible again, since a test may have locked some and remove_all could not
// empty those.
void restorePermissions(const fs::path& root) {
    std::error_code error;
    ::chmod(root.c_str(), 0700);
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        // The iterator opens a folder only on its next increment, so a locked one is unlocked just
        // in time to be entered. Links are left out because chmod follows them and could change a
        // folder outside the tree.
        if (it->is_directory(error) && !it->is_symlink(error)) ::chmod(it->path().c_str(), 0700);
    }
}

}  // namespace

FixtureTree::FixtureTree() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sparvel-fixture-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a
    // null character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    check(::mkdtemp(buffer.data()) != nullptr, "mkdtemp failed");
    // Resolves links in the temporary path, so that root_ equals what code reports after resolving
    // paths itself. The result is allocated with malloc, hence the free after copying.
    char* real = ::realpath(buffer.data(), nullptr);
    check(real != nullptr, "realpath failed");
    root_ = real;
    std::free(real);
}

FixtureTree::~FixtureTree() {
    std::error_code error;
    restorePermissions(root_);
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    fs::remove_all(root_, error);
}

std::string FixtureTree::path(std::string_view relative) const {
    if (relative.empty()) return root_;
    return root_ + "/" + std::string(relative);
}

std::string FixtureTree::makeDir(std::string_view relative) {
    const std::string full = path(relative);
    fs::create_directories(full);
    return full;
}

// Writes content that depends only on size and seed, so equal arguments give identical files. With
// 1,200,000 bytes, the first 1,048,576 are generated and the other 151,424 are allocated as zeros.
std::string FixtureTree::writeFile(std::string_view relative, int64_t size, uint32_t seed) {
    const std::string full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "open failed: " + full);
    // Write real bytes for the first MiB (so digests see the seed), then
    // allocate the rest; fallocate'd ranges read as zeros but own blocks.
    const int64_t written = std::min<int64_t>(size, 1 << 20);
    std::vector<unsigned char> data(static_cast<size_t>(written));
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& byte : data) {
        state = state * 1103515245u + 12345u;
        // Keeps bits 16 to 23, because the lowest bits of such a generator repeat after a short
        // cycle.
        byte = static_cast<unsigned char>(state >> 16);
    }
    bool ok = written == 0 || ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    // posix_fallocate returns its error number instead of setting errno. It extends the file to
    // `size` and leaves the bytes already written alone.
    if (ok && size > written) ok = ::posix_fallocate(fd, 0, size) == 0;
    ::close(fd);
    // Checked after the close, so that throwing does not leave the descriptor open.
    check(ok, "write failed: " + full);
    return full;
}

std::string FixtureTree::writeText(std::string_view relative, std::string_view content) {
    const std::string full = path(relative);
    fs::create_directories(fs::path(full).parent_path());
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "open failed: " + full);
    const bool ok = content.empty() || ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    check(ok, "write failed: " + full);
    return full;
}

// Sets both access and modification time to `days` before `now`; fractions work, so 0.5 means
// 43,200 seconds. Call it after writing, which would renew the time.
void FixtureTree::setAge(std::string_view relative, double days, std::chrono::system_clock::time_point now) {
    const auto when = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(days * 86400.0));
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(since / 1000000000);
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(since % 1000000000);
    // Division rounds toward zero, so a time before 1970 leaves a negative remainder that
    // utimensat rejects. For -1.5 seconds, -1 and -500,000,000 become -2 and 500,000,000.
    if (times[0].tv_nsec < 0) {
        times[0].tv_nsec = times[1].tv_nsec += 1000000000;
        times[0].tv_sec = --times[1].tv_sec;
    }
    // Without following links, the age of a link itself is set and its target keeps its own.
    check(::utimensat(AT_FDCWD, path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "utimensat failed");
}

// The target is stored as given and not resolved against the root, so a link may be relative,
// dangling or lead out of the tree.
void FixtureTree::symlink(std::string_view target, std::string_view relativeLink) {
    const std::string link = path(relativeLink);
    fs::create_directories(fs::path(link).parent_path());
    check(::symlink(std::string(target).c_str(), link.c_str()) == 0, "symlink failed");
}

void FixtureTree::hardlink(std::string_view relativeExisting, std::string_view relativeLink) {
    const std::string link = path(relativeLink);
    fs::create_directories(fs::path(link).parent_path());
    check(::link(path(relativeExisting).c_str(), link.c_str()) == 0, "link failed");
}

void FixtureTree::chmod(std::string_view relative, unsigned mode) {
    check(::chmod(path(relative).c_str(), mode) == 0, "chmod failed");
}

// Root passes permission checks whatever the mode says, so a folder locked with chmod would still
// open for it.
bool permissionsAreMoot() { return ::geteuid() == 0; }

namespace {

constexpr uid_t ordinaryUser = 65534;

// Makes the ordinary user own every entry of the tree, so that the tree's
// modes alone decide what that user may do there. False when a chown fails.
bool handToOrdinaryUser(FixtureTree& tree) {
    std::error_code error;
    if (::chown(tree.root().c_str(), ordinaryUser, ordinaryUser) != 0) return false;
    // lchown changes a link itself, so files outside the tree that links point to keep their
    // owner.
    for (auto it = fs::recursive_directory_iterator(tree.root(), error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (::lchown(it->path().c_str(), ordinaryUser, ordinaryUser) != 0) return false;
    return !error;
}

// Forks a child that drops root's privileges and exits with what `work`
// returns; meanwhile the parent runs `whileRunning`, then waits for it.
// Returns the child's exit status (0 to 254); -1 when it could not be started,
// could not drop its privileges or did not exit normally.
int inOrdinaryChild(const std::function<int()>& work, const std::function<void()>& whileRunning) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. _exit then ends the child without running the exit handlers and buffer flushes
        // it inherited from the parent.
        const bool dropped =
            ::setgroups(0, nullptr) == 0 && ::setgid(ordinaryUser) == 0 && ::setuid(ordinaryUser) == 0;
        ::_exit(dropped ? work() & 0xFF : 255);
    }
    // This has to come before the wait. A child that writes more than a pipe holds blocks until
    // the parent reads, and waiting first would never end.
    whileRunning();
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

std::string readAll(int descriptor) {
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) break;
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

}  // namespace

// Under root, `work` runs in a child with its own memory, so variables it changes are lost to the
// caller; only the return value comes back. Otherwise it runs directly in this process.
int runAsOrdinaryUser(FixtureTree& tree, const std::function<int()>& work) {
    if (!permissionsAreMoot()) return work();
    if (!handToOrdinaryUser(tree)) return -1;
    return inOrdinaryChild(work, [] {});
}

std::optional<std::string> answerAsOrdinaryUser(FixtureTree& tree, const std::function<std::string()>& work) {
    if (!permissionsAreMoot()) return work();
    if (!handToOrdinaryUser(tree)) return std::nullopt;
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    std::string answer;
    const int status = inOrdinaryChild(
        [&] {
            ::close(channel[0]);
            const std::string text = work();
            // A blocking write to a pipe passes all of it unless it fails.
            const bool passed = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::close(channel[1]);
            return passed ? 0 : 1;
        },
        [&] {
            // Closed here first, so that reading ends when the child is done.
            ::close(channel[1]);
            // Marks the writing end as closed. If the fork failed, this function never ran, and
            // the check further down closes it instead.
            channel[1] = -1;
            answer = readAll(channel[0]);
        });
    ::close(channel[0]);
    if (channel[1] >= 0) ::close(channel[1]);
    // Text from a child that failed may be cut short, so it is dropped rather than returned.
    if (status != 0) return std::nullopt;
    return answer;
}

}  // namespace sparvel::testing
