// SoftwareSurface: an RGBA picture with SDL's software renderer drawing into it, for tests that
// compare what the renderer keeps between frames with a picture drawn whole.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

template <int W, int H>
struct SoftwareSurface {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SoftwareSurface() = default;
    SoftwareSurface(const SoftwareSurface&) = delete;
    SoftwareSurface& operator=(const SoftwareSurface&) = delete;
    ~SoftwareSurface() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // The picture's rows packed, top row first.
    std::vector<std::uint8_t> Pixels() {
        SDL_RenderFlush(renderer);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(W) * H * 4);
        for (int y = 0; y < H; ++y)
            std::memcpy(&out[static_cast<std::size_t>(y) * W * 4],
                        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                        W * 4);
        return out;
    }
};
