// Value types for positions, rotations, colours and rectangles, with the conventions game
// programmers know from Unity: left-handed space (x right, y up, z forward), angles in degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Mathf {
inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// The lower bound is tested first, so it wins for a value below it even if lo > hi. A NaN fails
// both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// Holds t to [0, 1]: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped goes on to 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // The equality test avoids a division by zero. A descending range works as well:
    // InverseLerp(20, 10, 15) is -5 / -10 = 0.5.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Same tolerance rule as Unity: relative to the larger magnitude, never below a tiny absolute.
inline bool Approximately(float a, float b) {
    // Near zero the relative tolerance shrinks to nothing, so the absolute floor takes over. It
    // also keeps the right side above 0, without which the strict < would reject two equal zeros.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}
// Lands exactly on the target instead of overshooting: from 0 to 10 in steps of 3 gives 3, 6, 9,
// 10. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps into [0, length).
inline float Repeat(float t, float length) {
    // Because floor rounds down, negatives wrap upward: Repeat(-30, 360) is -30 + 360 = 330. The
    // clamp catches rounding that would land just outside the range. length must not be 0, as it
    // is the divisor.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Wraps over a double length, then folds the second half back: with length 3, t = 4 gives 3 - |4 -
// 3| = 2, and t = 6 is back at 0.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
// The shortest signed turn: from 350 to 10, Repeat(-340, 360) gives 20; from 10 to 350 it gives
// 340, which becomes -20. An exact half turn stays at +180.
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Saves the square root, which is enough for comparing lengths and for the == below.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // A vector of length 1e-5 or less has no dependable direction and gives zero, which also
        // avoids dividing by 0. Callers must therefore not assume length 1.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2{a.x - b.x, a.y - b.y}.magnitude();
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d{target.x - current.x, target.y - current.y};
        float m = d.magnitude();
        // The first test prevents overshooting. The second matters when maxDelta is negative and
        // the two points coincide, where the step below would divide by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        // The offset is scaled to length maxDelta: from (0, 0) toward (3, 4) by 1, m is 5 and the
        // result is (0.6, 0.8).
        return {current.x + d.x / m * maxDelta, current.y + d.y / m * maxDelta};
    }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    Vector2& operator/=(float s) { return *this = *this / s; }
    // Approximate like Unity: positions that differ by less than 1e-5 compare equal.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector2 o) const { return !(*this == o); }
};
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like Unity
    // Drops z silently, so a Vector3 passed through a Vector2 comes back with z = 0.
    constexpr operator Vector2() const { return {x, y}; }      // NOLINT: implicit like Unity

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments matters: Cross(right, up) is forward, and swapping them gives
    // back. Parallel vectors give zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // As in Vector2, this stops at the target and keeps m = 0 out of the division.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Approximate like Unity: positions that differ by less than 1e-5 compare equal.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Unit quaternion (x, y, z, w). Euler angles follow Unity: rotate about z, then x, then y, so
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Starts at 1, so a default-constructed quaternion is the identity; all zeros would not be a
    // rotation.
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // The axis may have any length, as it is normalized first. The half angle is used because
    // rotating a vector applies the quaternion twice: 90 degrees about up gives h = 45 degrees and
    // about (0, 0.707, 0, 0.707). A zero axis leaves x, y and z at 0, which turns nothing.
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
               AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    // Angles in [0, 360) like Unity's eulerAngles.
    Vector3 eulerAngles() const {
        // rRC is the entry in row R, column C of the equivalent rotation matrix; only the entries
        // the angles need are worked out. The formulas assume a unit quaternion.
        float r02 = 2 * (x * z + w * y), r22 = 1 - 2 * (x * x + y * y);
        float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
        float r12 = 2 * (y * z - w * x);
        float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
        // For this rotation order r12 is minus the sine of the x angle. Rounding can push it
        // slightly past 1, where asin would return NaN, hence the clamp.
        float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
        float ax = std::asin(sx), ay, az;
        // True until x comes within about a quarter of a degree of +90 or -90. Both arguments of
        // each atan2 below carry the factor cos(x), which cancels out but is too close to 0 beyond
        // this limit.
        if (std::fabs(sx) < 0.99999f) {
            ay = std::atan2(r02, r22);
            az = std::atan2(r10, r11);
        } else {  // gimbal lock: put the whole turn into y
            // Here y and z turn about the same line, so only their combination can be recovered.
            // With z taken as 0, r00 is cos(y) and r20 is -sin(y).
            ay = std::atan2(-r20, r00);
            az = 0.0f;
        }
        // The inverse functions give negative angles too, so -90 becomes 270. Results from
        // 359.9999 up turn into 0, so that a tiny negative angle left by rounding does not read as
        // a full turn.
        auto wrap = [](float rad) {
            float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
            return d >= 359.9999f ? 0.0f : d;
        };
        return {wrap(ax), wrap(ay), wrap(az)};
    }
    Vector3 ToEuler() const { return eulerAngles(); }

    Quaternion Inverse() const {
        // Dividing by the squared length makes this a true inverse for a quaternion that is not of
        // unit length; for a unit one it just flips x, y and z. All zeros give the identity
        // instead of a division by zero.
        float n = x * x + y * y + z * z + w * w;
        if (n <= 0.0f) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    static Quaternion Inverse(Quaternion q) { return q.Inverse(); }
    Quaternion normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 0.0f ? Quaternion{x / n, y / n, z / n, w / n} : identity();
    }
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(Quaternion a, Quaternion b) {
        // The absolute value treats q and -q as one rotation, so the angle never exceeds 180. The
        // min keeps rounding from pushing acos out of its domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // Angles below roughly 0.16 degrees read as exactly 0, which hides rounding noise between
        // equal rotations.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
        float d = Dot(a, b);
        // b and -b are the same rotation, but a negative dot means the path to b goes the long way
        // round. Negating b picks the short one.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // When the two are nearly equal, sin(th) is close to 0 and the division below loses
        // precision. A straight blend is practically the same at this range, but it shortens the
        // quaternion, so it is normalized.
        if (d > 0.9995f) {
            return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                              a.w + (b.w - a.w) * t}
                .normalized();
        }
        float th = std::acos(d), s = std::sin(th);
        // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. With th = 60 degrees and t =
        // 0.5, both are 0.5 / 0.866 = 0.577. They keep unit inputs at unit length and the turning
        // speed even.
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }

    // The right factor acts first: (a * b) * v equals a * (b * v), so swapping the factors
    // generally changes the result.
    Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
        Vector3 u{x, y, z};
        // Holds 2(u x v), which both remaining terms share. For 90 degrees about up and v =
        // forward, t is (1.414, 0, 0), t * w adds (1, 0, 0) and u x t adds (0, 0, -1), which
        // leaves right. The formula needs a unit quaternion.
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Same rotation (q and -q included), like Unity's ==.
    bool operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 0.999999f; }
    bool operator!=(Quaternion o) const { return !(*this == o); }
};

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opaque by default, so a default Color is black and not clear.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Alpha is blended like the other channels.
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too: red() * 0.5f is (0.5, 0, 0, 0.5), so it fades as well as darkens.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Channels are not clamped; adding two opaque colours gives an alpha of 2.
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Exact comparison, unlike the tolerant == of the vectors.
    bool operator==(const Color& o) const = default;
};

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    // The edge methods accept a negative size: x = 5 with width = -3 spans 2 to 5. Contains and
    // Overlaps build on them and so work for such rectangles too.
    float xMin() const { return std::min(x, x + width); }
    float yMin() const { return std::min(y, y + height); }
    float xMax() const { return std::max(x, x + width); }
    float yMax() const { return std::max(y, y + height); }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    // Half-open like Unity: the min edges are inside, the max edges are not.
    bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    bool Overlaps(const Rect& o) const {
        // The comparisons are strict, so rectangles that only share an edge, such as 0 to 2 and 2
        // to 4, do not overlap.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // Compares the stored fields exactly, so two rectangles covering the same area differ if one
    // has a negative size.
    bool operator==(const Rect& o) const = default;
};
