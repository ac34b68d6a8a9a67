// Software-rendered frames and their PNG files.
#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/render/Screen.h"
#include "platform/sdl/SdlRenderer.h"

namespace Brimly::Sdl {

// Draws one frame off screen, reads it back as tightly packed RGBA rows, and turns such pictures
// into PNG files or smaller pictures. Capture fills in a picture's size only once the surface and
// the renderer both exist, so a failed one keeps width 0, which WritePng refuses. WritePng encodes
// wholly in memory before it touches the path, then either streams the bytes into a device or
// pipe, or swaps a finished file into place. Shrink works on pictures alone and can run between
// the two.
Picture Screenshot::Capture(FontLibrary* fonts, std::string& error) {
    Picture out;
    const int w = Screen::width(), h = Screen::height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("shot: cannot make a ") + std::to_string(w) + "x" + std::to_string(h) +
                " surface: " + SDL_GetError();
        return out;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("shot: no software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return out;
    }
    {
        // The inner scope ends the drawer before SDL_DestroyRenderer runs: its destructor destroys
        // textures that belong to this renderer.
        SdlRenderer drawer(renderer, fonts);
        out.drawCalls = drawer.DrawFrame();
        // SDL may queue draw commands; presenting flushes them, so the surface holds the frame
        // before it is read.
        SDL_RenderPresent(renderer);
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(surface);
    // Copied row by row because the surface's pitch may exceed w * 4, while the picture's rows
    // have no padding.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4],
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<std::size_t>(w) * 4);
    SDL_UnlockSurface(surface);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // opaque file
    return out;
}

namespace {

// Every byte or nothing: a short write (a full disk, a file-size limit) is a failure, not a
// shorter picture.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes, int& err) {
    // Counts the bytes already accepted, so after a partial write the next call goes on from
    // there.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written; the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk; looping on it
            // might never end.
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Why(const std::string& path, int err) {
    return "shot: cannot write " + path + ": " + std::strerror(err);
}

}  // namespace

bool Screenshot::WritePng(const Picture& picture, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    // Captures nothing, so that it converts to the plain function pointer stb wants; the vector
    // travels through the context argument. The encoder may call it more than once, hence the
    // append.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), p, p + size);
    };
    if (picture.width <= 0 || !stbi_write_png_to_func(append, &bytes, picture.width, picture.height,
                                                      4, picture.rgba.data(), picture.width * 4)) {
        error = "shot: cannot encode a " + std::to_string(picture.width) + "x" +
                std::to_string(picture.height) + " picture for " + path;
        return false;
    }
    int err = 0;
    struct stat st {};
    // A failed stat counts as no file. If the real cause is, say, a missing folder, mkstemp fails
    // below and reports it.
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = "shot: cannot write " + path + ": it is a directory";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe (/dev/stdout, /dev/full) takes the bytes as they are; there is no
        // file to replace or to remove.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = Why(path, errno);
            return false;
        }
        const bool ok = WriteAll(fd, bytes, err);
        // Some write errors surface only at close; an earlier error from WriteAll is kept in
        // preference.
        if (::close(fd) != 0 && ok) err = errno;
        if (!ok || err) {
            error = Why(path, err);
            return false;
        }
        return true;
    }
    // A file: written beside its place and renamed over it once whole, so that a failed write
    // leaves the old picture (or none), never half a PNG.
    std::string temp = path + ".tmp-XXXXXX";
    // mkstemp replaces the X's inside temp, which afterwards holds the real name for rename and
    // unlink. Sharing the target's folder keeps the rename within one file system.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = Why(path, errno);
        return false;
    }
    // mkstemp makes the file 0600; a picture gets the mode a plain create would give it.
    const ::mode_t mask = ::umask(0);
    ::umask(mask);
    // A replaced file keeps its permission bits; a new one with mask 022 gets 0666 & ~022 = 0644.
    const ::mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~mask);
    bool ok = WriteAll(fd, bytes, err) && ::fchmod(fd, mode) == 0;
    // Data goes to disk before the rename, so that the new name does not come to stand for
    // unwritten contents after a crash.
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        // Only a failed fchmod arrives here with err still 0.
        if (!err) err = errno;
        ::unlink(temp.c_str());
        error = Why(path, err);
        return false;
    }
    return true;
}

Picture Screenshot::Shrink(const Picture& picture, int maxWidth) {
    Picture p = picture;
    // Widths go 640, 320, 160 for a maxWidth of 200, so the result can be well below the limit. A
    // side of 1 cannot be halved: a 1000x1 picture comes back as it was.
    while (p.width > maxWidth && p.width >= 2 && p.height >= 2) {
        Picture half;
        // Integer division drops the last column or row of an odd side: 5 wide becomes 2, made
        // from columns 0 to 3.
        half.width = p.width / 2;
        half.height = p.height / 2;
        half.drawCalls = p.drawCalls;
        half.rgba.resize(static_cast<std::size_t>(half.width) *
                         static_cast<std::size_t>(half.height) * 4);
        for (int y = 0; y < half.height; ++y)
            for (int x = 0; x < half.width; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int xx, int yy) {
                        return static_cast<int>(p.rgba[(static_cast<std::size_t>(yy) *
                                                            static_cast<std::size_t>(p.width) +
                                                        static_cast<std::size_t>(xx)) *
                                                           4 +
                                                       static_cast<std::size_t>(c)]);
                    };
                    // Averages a 2x2 block for one channel, rounding to nearest: 10, 11, 11, 11
                    // sum to 43, and 45 / 4 gives 11. Four times 255 gives 1022 / 4 = 255, so the
                    // byte cannot overflow.
                    const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) +
                                    at(2 * x + 1, 2 * y + 1);
                    half.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) +
                               static_cast<std::size_t>(x)) *
                                  4 +
                              static_cast<std::size_t>(c)] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
        p = std::move(half);
    }
    return p;
}

}  // namespace Brimly::Sdl
