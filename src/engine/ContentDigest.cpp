#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <memory>

#include "Descriptor.h"
#include "IdenticalFiles.h"

namespace sparvel {

namespace {

constexpr int64_t readChunkBytes = 1 << 20;

// One read buffer per thread, reused by every digest the thread computes.
unsigned char* readBuffer() {
    thread_local const std::unique_ptr<unsigned char[]> buffer(new unsigned char[readChunkBytes]);
    return buffer.get();
}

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
    const Descriptor file = openRegularFile(url);
    if (!file.valid()) return std::nullopt;

    thread_local const DigestContext context(EVP_MD_CTX_new());
    const EVP_MD* digest = sha256();
    if (!context || !digest || EVP_DigestInit_ex(context.get(), digest, nullptr) != 1) return std::nullopt;

    unsigned char* buffer = readBuffer();
    int64_t remaining = whole ? std::numeric_limits<int64_t>::max() : limit;
    while (remaining >= 1) {
        const int64_t got = readChunk(file.get(), buffer, std::min(remaining, readChunkBytes));
        if (got <= 0) break;  // end of file, or a failed read, which ends the content the same way
        if (EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(got)) != 1) return std::nullopt;
        remaining -= got;
    }

    std::array<unsigned char, EVP_MAX_MD_SIZE> value{};
    unsigned length = 0;
    if (EVP_DigestFinal_ex(context.get(), value.data(), &length) != 1) return std::nullopt;
    return lowercaseHex(value.data(), length);
}

}  // namespace sparvel
