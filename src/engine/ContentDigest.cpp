#include "ContentDigest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <limits>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "Descriptor.h"
#include "MappedBlock.h"

namespace sparvel {

namespace {

// Every thread that hashes holds its buffers while it lives, and a deep scan
// hashes on as many threads as the machine has: the buffers are kept small,
// which costs a read call more now and then and nothing else.
constexpr int64_t readChunkBytes = 256 * 1024;

// One read buffer per thread, reused by every digest the thread computes. The
// thread's buffers are mapped on their own, so they are the system's again as
// soon as the thread ends: freed into the allocator they would stay with the
// process, one for every thread that ever hashed.
unsigned char* readBuffer() {
    thread_local const MappedBlock buffer(readChunkBytes);
    return reinterpret_cast<unsigned char*>(buffer.data());
}

// For reads that only a cancellation request may end.
const std::atomic<bool> neverStop{false};

// Fetched once: an implicit fetch on every digest would take a lock that the
// hashing threads contend for.
const EVP_MD* sha256() {
    static EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return digest;
}

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

// Opens `path` for reading when it is a regular file. Anything else (a FIFO
// or device put in a scanned file's place) could block or never end, so it
// counts as a file that cannot be opened.
Descriptor openRegularFile(const std::string& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Descriptor();
    return file;
}

// Bytes read into `buffer`, or 0 at end of file or on a failed read.
int64_t readChunk(int fd, unsigned char* buffer, int64_t wanted) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(wanted));
        if (got >= 0) return got;
        if (errno != EINTR) return 0;
    }
}

// Fills `buffer` up to `wanted` bytes, stopping early only at end of file or
// on a failed read, which ends the content the same way.
int64_t readFull(int fd, unsigned char* buffer, int64_t wanted) {
    int64_t filled = 0;
    while (filled < wanted) {
        const int64_t got = readChunk(fd, buffer + filled, wanted - filled);
        if (got <= 0) break;
        filled += got;
    }
    return filled;
}

std::string lowercaseHex(const unsigned char* bytes, unsigned length) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0f]);
    }
    return text;
}

}  // namespace

std::optional<std::string> contentDigest(const std::string& url, int64_t limit, bool whole) {
    return *contentDigestUnless(url, limit, whole, neverStop, nullptr);
}

std::optional<std::optional<std::string>> contentDigestUnless(const std::string& url, int64_t limit, bool whole,
                                                              const CancellationFlag* cancel) {
    return contentDigestUnless(url, limit, whole, neverStop, cancel);
}

std::optional<std::optional<std::string>> contentDigestUnless(const std::string& url, int64_t limit, bool whole,
                                                              const std::atomic<bool>& stop,
                                                              const CancellationFlag* cancel) {
    const Descriptor file = openRegularFile(url);
    if (!file.valid()) return std::optional<std::string>();

    // A context per digest, not per thread: a thread's context would be freed
    // by its exit, which at process exit can come after the library's own cleanup.
    const DigestContext context(EVP_MD_CTX_new());
    const EVP_MD* digest = sha256();
    if (!context || !digest || EVP_DigestInit_ex(context.get(), digest, nullptr) != 1) return std::optional<std::string>();

    unsigned char* buffer = readBuffer();
    int64_t remaining = whole ? std::numeric_limits<int64_t>::max() : limit;
    while (remaining >= 1) {
        if (stop.load(std::memory_order_relaxed) || cancellationRequested(cancel)) return std::nullopt;
        const int64_t got = readChunk(file.get(), buffer, std::min(remaining, readChunkBytes));
        if (got <= 0) break;  // end of file, or a failed read, which ends the content the same way
        if (EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(got)) != 1) return std::optional<std::string>();
        remaining -= got;
    }

    std::array<unsigned char, EVP_MAX_MD_SIZE> value{};
    unsigned length = 0;
    if (EVP_DigestFinal_ex(context.get(), value.data(), &length) != 1) return std::optional<std::string>();
    return lowercaseHex(value.data(), length);
}

namespace {

// What the files compared side by side read at once: up to this much each,
// this much in all, and never less than the least.
constexpr int64_t compareChunkBytes = 256 * 1024;
constexpr int64_t compareBytesInAll = 512 * 1024;
constexpr int64_t leastCompareChunkBytes = 16 * 1024;

static_assert(maxComparedAtOnce * leastCompareChunkBytes <= compareBytesInAll, "any set's chunks fit in all");

int64_t compareChunkFor(size_t files) {
    return std::clamp(compareBytesInAll / static_cast<int64_t>(std::max<size_t>(files, 1)), leastCompareChunkBytes,
                      compareChunkBytes);
}

std::optional<std::string> finishDigest(EVP_MD_CTX* context) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> value{};
    unsigned length = 0;
    if (EVP_DigestFinal_ex(context, value.data(), &length) != 1) return std::nullopt;
    return lowercaseHex(value.data(), length);
}

// Files whose contents have been equal so far, with the digest of that
// common content.
struct AlikeSet {
    std::vector<size_t> members;
    DigestContext context;
};

// `set` split by the chunk each member read; members whose chunk equals the
// first member's of a part join that part. Parts keep the members' order.
std::vector<std::vector<size_t>> splitByChunk(const std::vector<size_t>& set, const std::vector<int64_t>& got,
                                              const unsigned char* buffers, int64_t chunk) {
    std::vector<std::vector<size_t>> parts;
    for (size_t member : set) {
        const unsigned char* bytes = buffers + member * chunk;
        auto part = std::find_if(parts.begin(), parts.end(), [&](const std::vector<size_t>& candidate) {
            const size_t first = candidate.front();
            return got[first] == got[member] &&
                   std::memcmp(buffers + first * chunk, bytes, static_cast<size_t>(got[member])) == 0;
        });
        if (part == parts.end()) parts.push_back({member});
        else part->push_back(member);
    }
    return parts;
}

}  // namespace

std::vector<std::optional<std::string>> wholeDigestsOfAlike(const std::vector<std::string>& urls,
                                                            const CancellationFlag* cancel) {
    return wholeDigestsOfAlike(urls, neverStop, cancel);
}

std::vector<std::optional<std::string>> wholeDigestsOfAlike(const std::vector<std::string>& urls,
                                                            const std::atomic<bool>& stop,
                                                            const CancellationFlag* cancel) {
    std::vector<std::optional<std::string>> digests(urls.size());
    if (urls.size() > maxComparedAtOnce) {
        for (size_t i = 0; i < urls.size(); ++i) {
            std::optional<std::optional<std::string>> digest = contentDigestUnless(urls[i], 0, true, stop, cancel);
            if (!digest) break;
            digests[i] = std::move(*digest);
        }
        return digests;
    }
    const EVP_MD* digest = sha256();
    std::vector<Descriptor> files(urls.size());
    AlikeSet opened{{}, DigestContext(EVP_MD_CTX_new())};
    if (!digest || !opened.context || EVP_DigestInit_ex(opened.context.get(), digest, nullptr) != 1) return digests;
    for (size_t i = 0; i < urls.size(); ++i) {
        files[i] = openRegularFile(urls[i]);
        if (files[i].valid()) opened.members.push_back(i);
    }
    const int64_t chunk = compareChunkFor(urls.size());
    thread_local const MappedBlock compared(compareBytesInAll);  // room for any set's chunks
    const std::span<unsigned char> buffers(reinterpret_cast<unsigned char*>(compared.data()),
                                           urls.size() * static_cast<size_t>(chunk));
    std::vector<int64_t> got(urls.size(), 0);

    std::vector<AlikeSet> active;
    if (opened.members.size() >= 2) active.push_back(std::move(opened));
    while (!active.empty() && !stop.load(std::memory_order_relaxed) && !cancellationRequested(cancel)) {
        std::vector<AlikeSet> next;
        for (AlikeSet& set : active) {
            for (size_t member : set.members)
                got[member] = readFull(files[member].get(), buffers.data() + member * chunk, chunk);
            std::vector<std::vector<size_t>> parts = splitByChunk(set.members, got, buffers.data(), chunk);
            for (std::vector<size_t>& members : parts) {
                if (members.size() < 2) {
                    files[members.front()].reset();  // equal to no other file: it needs no digest
                    continue;
                }
                // Each part continues the digest of the content all its members shared so far.
                DigestContext context(EVP_MD_CTX_new());
                if (!context || EVP_MD_CTX_copy_ex(context.get(), set.context.get()) != 1) continue;
                const size_t first = members.front();
                if (EVP_DigestUpdate(context.get(), buffers.data() + first * chunk, static_cast<size_t>(got[first])) != 1)
                    continue;
                if (got[first] == chunk) {
                    next.push_back({std::move(members), std::move(context)});
                    continue;
                }
                const std::optional<std::string> value = finishDigest(context.get());
                for (size_t member : members) digests[member] = value;
            }
        }
        active = std::move(next);
    }
    return digests;
}

}  // namespace sparvel
