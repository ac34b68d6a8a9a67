// Dichromacy simulation and colour distance.
#include "content/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace Brimly::Content {

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado et al. 2009, severity 1.0, for linear RGB.
constexpr Matrix kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                {0.280085f, 0.672501f, 0.047413f},
                                {-0.011820f, 0.042940f, 0.968881f}}};
// Each row gives one output channel as weights of the red, green and blue inputs. The weights of a
// row add up to 1 within rounding (here 0.152286 + 1.052583 - 0.204868), so greys and white come
// out unchanged; an edited weight must keep that sum.
constexpr Matrix kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                              {0.114503f, 0.786281f, 0.099216f},
                              {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kTritanopia{{{1.255528f, -0.076749f, -0.178779f},
                              {-0.078411f, 0.930809f, 0.147602f},
                              {0.004733f, 0.691367f, 0.303900f}}};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Encoded(float c) {
    // Simulated channels can leave the range: pure green under protanopia gives red 1.052583 and
    // blue -0.048116, which become 1 and 0 here.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

std::string_view ColourVision::Name(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    // Reached only by a value cast from outside the four enumerators.
    return "?";
}

Color ColourVision::Simulate(Color c, Vision v) {
    // Returned untouched, so a normal colour takes no rounding or clamping from the trip through
    // linear light.
    if (v == Vision::Normal) return c;
    const Matrix& m = v == Vision::Deuteranopia ? kDeuteranopia
                      : v == Vision::Protanopia ? kProtanopia
                                                : kTritanopia;
    const float in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {Encoded(out[0]), Encoded(out[1]), Encoded(out[2]), c.a};
}

ColourVision::Lab ColourVision::ToLab(Color c) {
    const float r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    // Dividing by the white point makes white come out as x = y = z = 1, hence L = 100 and a = b =
    // 0.
    const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
    const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
    const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f;
    auto f = [](float t) {
        // Both branches give 24/116 at the threshold, so the curve has no jump there. The straight
        // part sends 0 to 16/116, which makes L exactly 0 for black.
        return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
    };
    const float fx = f(x), fy = f(y), fz = f(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float ColourVision::DeltaE(Color x, Color y) {
    const Lab p = ToLab(x), q = ToLab(y);
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

std::vector<ColourVision::Pair> ColourVision::Pairs(const std::vector<Color>& palette,
                                                    Vision vision) {
    std::vector<Color> seen;
    seen.reserve(palette.size());
    // Simulated once per colour up front, as each colour takes part in many pairs: 12 colours make
    // 66.
    for (const Color& c : palette) seen.push_back(Simulate(c, vision));
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            pairs.push_back({static_cast<int>(i), static_cast<int>(j), DeltaE(seen[i], seen[j])});
    // Stable, so pairs at equal distance stay in palette order; `first` is the lower index in each
    // pair.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.deltaE < b.deltaE; });
    return pairs;
}

float ColourVision::SmallestDistance(const std::vector<Color>& palette) {
    // Stays infinite for a palette of fewer than two colours, which has no pairs; a repeated
    // colour brings it to 0.
    float best = INFINITY;
    for (Vision v : kAll) {
        const auto pairs = Pairs(palette, v);
        if (!pairs.empty()) best = std::min(best, pairs.front().deltaE);
    }
    return best;
}

}  // namespace Brimly::Content
