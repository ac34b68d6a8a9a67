// Vector3Extension: rounding works on the float's exact binary value widened to double, so
// 0.125f is a true midpoint and rounds to even, while 0.15f (not exact in binary) does not.
#include "common/Vector3Extension.h"

#include <cmath>
#include <stdexcept>

namespace {

// Rounds by flooring, so diff runs from 0 up to 1 for negative values too. For -2.5, lower is -3
// and diff 0.5: AwayFromZero gives -3, while ToEven finds -3 odd and gives -2.
double RoundToInteger(double v, MidpointRounding rounding) {
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    if (rounding == MidpointRounding::AwayFromZero) return v < 0.0 ? lower : lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

// With an epsilon of 0.01, points up to about 0.1 apart match. A NaN component makes the test
// false.
bool Vector3Extension::Compare(Vector3 v1, Vector3 v2, double epsilon) {
    const float sqr = (v1 - v2).sqrMagnitude();
    return static_cast<double>(sqr) <= epsilon;
}

bool Vector3Extension::InsideCircle(Vector3 v, Vector3 center, float radius) {
    return (v - center).sqrMagnitude() <= radius * radius;
}

// Scales up, rounds to an integer and scales back: 0.125 to 2 decimals becomes 12.5, then 12
// (ToEven) or 13 (AwayFromZero), hence 0.12 or 0.13.
double Vector3Extension::Round(double value, int digit, MidpointRounding rounding) {
    if (digit < 0 || digit > 15) {
        throw std::invalid_argument("Vector3Extension::Round: decimals must be 0 to 15");
    }
    // Beyond 1e16 a double has no fractional digits left to round.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) return value;
    const double scale = std::pow(10.0, digit);
    const double scaled = value * scale;
    // 100000 with 15 digits passes the first guard but scales to 1e20, where doubles have no
    // fraction, so value is returned unchanged.
    if (std::fabs(scaled) >= 1e16) return value;
    return RoundToInteger(scaled, rounding) / scale;
}

Vector3 Vector3Extension::Round(Vector3 vector3, int digit) {
    return Round(vector3, digit, MidpointRounding::ToEven);
}

Vector2 Vector3Extension::Round(Vector2 vector3, int digit) {
    return Round(vector3, digit, MidpointRounding::ToEven);
}

// Narrowing back to float means each component is the float nearest to the rounded decimal.
Vector3 Vector3Extension::Round(Vector3 vector3, int digit, MidpointRounding rounding) {
    return {static_cast<float>(Round(static_cast<double>(vector3.x), digit, rounding)),
            static_cast<float>(Round(static_cast<double>(vector3.y), digit, rounding)),
            static_cast<float>(Round(static_cast<double>(vector3.z), digit, rounding))};
}

Vector2 Vector3Extension::Round(Vector2 vector3, int digit, MidpointRounding rounding) {
    return {static_cast<float>(Round(static_cast<double>(vector3.x), digit, rounding)),
            static_cast<float>(Round(static_cast<double>(vector3.y), digit, rounding))};
}
