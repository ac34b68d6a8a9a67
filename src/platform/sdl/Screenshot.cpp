// Software-rendered frames and their PNG files.
#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/engine/render/Screen.h"
#include "platform/sdl/SdlRenderer.h"

namespace Sdl {

// Draws one frame in memory, reads its pixels back and saves or shrinks them. Capture renders into
// a 32-bit surface and copies it into a Picture, whose rows lie packed at width * 4 bytes.
// WritePng and Shrink both rely on that packing. A failed Capture leaves the width at 0, which
// WritePng refuses, so its result can be passed on unchecked.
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
        // The inner block ends the drawer's life before SDL_DestroyRenderer takes away the
        // renderer it was built on.
        SdlRenderer drawer(renderer, fonts);
        out.drawCalls = drawer.DrawFrame();
        // SDL may still hold queued draw commands; presenting flushes them into the surface before
        // its pixels are read.
        SDL_RenderPresent(renderer);
    }
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(surface);
    // Rows are copied one by one because the surface's pitch may be larger than w * 4.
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

bool Screenshot::WritePng(const Picture& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 ||
        !stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        error = "shot: cannot write " + path;
        return false;
    }
    return true;
}

Picture Screenshot::Shrink(const Picture& picture, int maxWidth) {
    Picture p = picture;
    // Each pass halves both sides, so the result can be well under the limit: 1920 with maxWidth
    // 500 goes 960, then 480. It also stops once either side is below 2, which keeps both sides at
    // least 1.
    while (p.width > maxWidth && p.width >= 2 && p.height >= 2) {
        Picture half;
        // An odd last column or row is dropped: width 5 gives 2, and the source columns read are 0
        // to 3.
        half.width = p.width / 2;
        half.height = p.height / 2;
        half.drawCalls = p.drawCalls;
        half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
        for (int y = 0; y < half.height; ++y)
            for (int x = 0; x < half.width; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int xx, int yy) {
                        return static_cast<int>(p.rgba[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(xx)) * 4 + static_cast<std::size_t>(c)]);
                    };
                    const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    // Adding 2 rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 / 4 gives 11
                    // where plain division gives 10.
                    half.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
        p = std::move(half);
    }
    return p;
}

}  // namespace Sdl
