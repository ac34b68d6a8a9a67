// `brimly shot`: runs a `brimly sim` script on the deterministic host and draws frames with
// SDL's software renderer: one PNG for each `shot` line and the last frame at the end.
#pragma once

#include <iosfwd>

#include "app/front/ShotOptions.h"

namespace Brimly::Front {

class Shot {
  public:
    // Answers the exit code: 0, 1 for a picture that could not be made or written, 2 for bad
    // options or a script file that cannot be read. The sim's answers go to `out`.
    static int Run(const ShotOptions& options, std::istream& in, std::ostream& out);
};

}  // namespace Brimly::Front
