// The pictures and sounds keep what they were made from for the run (they are made once), so
// only the files are kept here. One file per painted thing: a fixed header (magic, the
// painter's version, the size, a checksum of the payload) and the payload. Written
// beside and renamed over, so a reader meets a whole file or none.
#include "content/PaintCache.h"

#include <unistd.h>

#include <atomic>
#include <bit>
#include <cctype>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/engine/base/Debug.h"

#ifndef BRIMLY_PAINTER_VERSION
#define BRIMLY_PAINTER_VERSION "unversioned"
#endif

namespace Brimly::Content::PaintCache {

namespace {

constexpr char kMagic[8] = {'B', 'R', 'P', 'A', 'I', 'N', 'T', '2'};

struct Header {
    char magic[8];
    char version[24];
    std::uint64_t a = 0, b = 0;  // width and height, or the sample count and 0
    std::uint64_t bytes = 0;
    std::uint64_t checksum = 0;
};

// Four running hashes over 8-byte words, the tail byte by byte: the lanes do not wait on each
// other, so the megabytes a start reads are checked in a fraction of a millisecond (a hash of
// one byte at a time took longer than the reading).
std::uint64_t Checksum(const void* data, std::size_t n) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t lane[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0xc2b2ae3d27d4eb4full,
                             0x165667b19e3779f9ull};
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint64_t w = 0;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = std::rotl(lane[k] ^ w, 29) * kOdd;
        }
    std::uint64_t h = n;
    for (std::uint64_t l : lane) h = std::rotl(h ^ l, 31) * kOdd;
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h ^ (h >> 32);
}

std::mutex lock;
std::filesystem::path folder;
std::filesystem::path shipped;
bool warned = false;
std::atomic<std::size_t> failures{0};

// A file name from the thing's name: letters, digits and dashes.
std::filesystem::path FileOf(const std::filesystem::path& in, const std::string& kind,
                             const std::string& name) {
    std::string safe;
    for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
    return in / "paint-cache" / (kind + "-" + safe + ".bin");
}

std::filesystem::path Shipped() {
    std::lock_guard<std::mutex> hold(lock);
    return shipped;
}

void FillHeader(Header& h, std::uint64_t a, std::uint64_t b, const void* data, std::size_t n) {
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    std::memset(h.version, 0, sizeof h.version);
    std::strncpy(h.version, PainterVersion(), sizeof h.version - 1);
    h.a = a;
    h.b = b;
    h.bytes = n;
    h.checksum = Checksum(data, n);
}

// The payload of a file made by this painter for a thing of this size, or false.
bool Read(const std::filesystem::path& file, std::uint64_t a, std::uint64_t b, void* out,
          std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    Header h{};
    Header want{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    FillHeader(want, a, b, out, 0);
    if (std::memcmp(h.magic, want.magic, sizeof h.magic) != 0 ||
        std::memcmp(h.version, want.version, sizeof h.version) != 0 || h.a != a || h.b != b ||
        h.bytes != n)
        return false;
    if (!in.read(static_cast<char*>(out), static_cast<std::streamsize>(n))) return false;
    if (in.peek() != std::char_traits<char>::eof()) return false;
    return Checksum(out, n) == h.checksum;
}

void Write(const std::filesystem::path& file, std::uint64_t a, std::uint64_t b, const void* data,
           std::size_t n) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path part = file.string() + ".part-" + std::to_string(::getpid());
    bool ok = !ec;
    if (ok) {
        Header h{};
        FillHeader(h, a, b, data, n);
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        ok = out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
             out.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
        out.close();
        ok = ok && !out.fail();
    }
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        ++failures;
        // A cache that cannot be written costs a repaint next time, nothing more.
        if (!warned)
            Debug::LogError("paint cache: cannot write " + file.string() +
                            "; pictures are painted at every start");
        warned = true;
    }
}

}  // namespace

void UseFolder(const std::filesystem::path& f) {
    std::lock_guard<std::mutex> hold(lock);
    folder = f;
}

std::filesystem::path Folder() {
    std::lock_guard<std::mutex> hold(lock);
    return folder;
}

void UseShipped(const std::filesystem::path& f) {
    std::lock_guard<std::mutex> hold(lock);
    shipped = f;
}

std::size_t WriteFailures() {
    return failures;
}

const char* PainterVersion() {
    return BRIMLY_PAINTER_VERSION;
}

std::vector<std::uint8_t> Picture(const std::string& name, int width, int height,
                                  const std::function<std::vector<std::uint8_t>()>& paint) {
    const std::string key = name + "@" + std::to_string(width) + "x" + std::to_string(height);
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> px(n);
    const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    const auto home = Folder(), built = Shipped();
    const auto file = home.empty() ? std::filesystem::path() : FileOf(home, "picture", key);
    if (!home.empty() && Read(file, w, h, px.data(), n)) return px;
    if (!built.empty() && Read(FileOf(built, "picture", key), w, h, px.data(), n)) return px;
    px = paint();
    if (!home.empty() && px.size() == n) Write(file, w, h, px.data(), n);
    return px;
}

std::vector<std::int16_t> Sound(const std::string& name, std::size_t count,
                                const std::function<std::vector<std::int16_t>()>& paint) {
    const bool cached = !Folder().empty();
    const auto file = cached ? FileOf(Folder(), "sound", name) : std::filesystem::path();
    std::vector<std::int16_t> samples(count);
    if (!cached || !Read(file, count, 0, samples.data(), count * 2)) {
        samples = paint();
        if (cached && samples.size() == count) Write(file, count, 0, samples.data(), count * 2);
    }
    return samples;
}

}  // namespace Brimly::Content::PaintCache
