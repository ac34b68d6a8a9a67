// Vector3Extension: tolerant comparison, radius test and decimal rounding of vectors.
#pragma once

#include "platform/engine/base/Math.h"

// How a value exactly halfway between two neighbours is rounded.
enum class MidpointRounding { ToEven, AwayFromZero };

class Vector3Extension {
  public:
    // True when the squared distance (computed in floats) is at most `epsilon`: the tolerance is
    // a squared length, not a distance.
    static bool Compare(Vector3 v1, Vector3 v2, double epsilon);
    // A sphere test over all three axes, whatever the name says.
    static bool InsideCircle(Vector3 v, Vector3 center, float radius);

    // Each component rounded in double to `digit` decimals (0 to 15, else
    // std::invalid_argument), halves to the even neighbour unless `rounding` says otherwise.
    static Vector3 Round(Vector3 vector3, int digit);
    static Vector2 Round(Vector2 vector3, int digit);
    static Vector3 Round(Vector3 vector3, int digit, MidpointRounding rounding);
    static Vector2 Round(Vector2 vector3, int digit, MidpointRounding rounding);

    // The scalar rule the vector forms apply to each component.
    static double Round(double value, int digit, MidpointRounding rounding);
};
