// Penner ease curves, written in double so that long chains of tweens do not gather rounding.
#include "platform/engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace {

// Turns a tween's linear progress into an eased fraction. EaseValue settles both ends and NaN
// first, then picks one formula by enum value, leaning on small helpers for the power and bounce
// families. In-out curves squeeze the in shape into the first half and the out shape into the
// second, so both halves must meet at 0.5. EaseName is a separate switch over the same enum, so a
// new curve needs a case in both. Nothing here keeps state.
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
// Sine frequency for arguments in units of 10t: one wave spans 3 units, which is 0.3 of the
// progress.
constexpr double kElastic = 2.0 * kPi / 3.0;
// The in-out form works in units of 20t, so a wave of 4.5 units spans 0.225 of the progress.
constexpr double kElasticInOut = 2.0 * kPi / 4.5;

// Four parabolas that touch 1 where they join. n1 is d1 squared, so the first piece is (2.75t)^2
// and reaches 1 at t = 1/2.75. Each later piece is shifted to its own centre and raised so that
// its edges are at 1 again. For t = 0.5 the second piece gives (-0.125)^2 + 0.75 = 0.765625.
double OutBounce(double t) {
    constexpr double n1 = 7.5625;
    constexpr double d1 = 2.75;
    if (t < 1.0 / d1) return n1 * t * t;
    if (t < 2.0 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

// Power curves share one shape: in = t^n, out = 1 - (1 - t)^n, in-out joins the halves.
double InPow(double t, int n) {
    return std::pow(t, n);
}
double OutPow(double t, int n) {
    return 1.0 - std::pow(1.0 - t, n);
}
double InOutPow(double t, int n) {
    // The factor 2^(n-1) makes the first half end at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 =
    // 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n)
                   : 1.0 - std::pow(-2.0 * t + 2.0, n) / 2.0;
}

}  // namespace

double EaseValue(Ease ease, double t) {
    if (!(t > 0.0)) return 0.0;  // also catches NaN
    // Exact ends matter because some formulas miss them: InExpo would give 2^-10 at 0, and OutExpo
    // would give 1 - 2^-10 at 1.
    if (t >= 1.0) return 1.0;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        case Ease::InElastic:
            // The offset 10.75 puts the sine at -1 when t = 1 (-0.75 * 2pi/3 = -pi/2), so the
            // negated product arrives at 1. OutElastic uses 0.75 to start from 0 in the same way.
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * kElastic);
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * kElastic) + 1.0;
        case Ease::InOutElastic:
            // At t = 0.5 the offset 11.125 makes the sine -1 in both branches, so each gives 0.5
            // there.
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) *
                               std::sin((20.0 * t - 11.125) * kElasticInOut)) /
                                 2.0
                           : (std::pow(2.0, -20.0 * t + 10.0) *
                              std::sin((20.0 * t - 11.125) * kElasticInOut)) /
                                     2.0 +
                                 1.0;
        case Ease::InBack:
            // The square term wins while t is below about 0.63, which pulls the value under 0
            // first: t = 0.5 gives about -0.088.
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3) + kBack * std::pow(t - 1.0, 2);
        case Ease::InOutBack:
            return t < 0.5
                       ? (std::pow(2.0 * t, 2) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                       : (std::pow(2.0 * t - 2.0, 2) *
                              ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) +
                          2.0) /
                             2.0;
        case Ease::InBounce:
            // The in form is the out form turned around in both time and value; InOutBounce
            // applies each at double speed and half height, so t = 0.25 gives (1 - 0.765625) / 2 =
            // 0.1171875.
            return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                           : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached just for a value that is no enumerator, which then behaves as Linear.
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}
