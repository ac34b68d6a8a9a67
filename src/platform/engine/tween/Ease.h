// Ease curves for tweens: Robert Penner's family, mapping a tween's progress to its eased fraction.
#pragma once

// Names follow the tween vocabulary the game is written in (Ease::OutQuad, Ease::OutBounce, ...).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease every tween gets unless it asks for another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased fraction of progress t. t is clamped to [0, 1]; the ends map to exactly 0 and 1, so a tween
// that reaches its end sits exactly on its end value whatever the curve. Back and Elastic curves
// leave [0, 1] in between, as they should.
double EaseValue(Ease ease, double t);

// Readable name of an ease ("OutQuad"), for logs and test names.
const char* EaseName(Ease ease);
