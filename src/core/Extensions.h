// Small value helpers of the game's top namespace: a colour with another alpha, a vector with
// another height.
#pragma once

#include "platform/engine/base/Math.h"

namespace Colvane {

class Extensions {
  public:
    static Color SetAlpha(Color c, float v) {
        c.a = v;
        return c;
    }
    static Vector3 SetY(Vector3 v3, float newy) {
        v3.y = newy;
        return v3;
    }
};

}  // namespace Colvane
