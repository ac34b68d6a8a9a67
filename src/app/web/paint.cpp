// brimly-paint.js, run under node by the web build: every picture painted into the folder
// named, by the same compiled painters the page runs, so the page ships them instead of
// painting them at each start.
#include <string>

#include "content/ShippedPictures.h"
#include "platform/engine/base/Debug.h"

int main(int argc, char** argv) {
    if (argc != 2 || !*argv[1]) {
        Debug::LogError("usage: node brimly-paint.js DIR");
        return 2;
    }
    std::string error;
    if (!Brimly::Content::ShippedPictures::PaintInto(argv[1], error)) {
        Debug::LogError(error);
        return 1;
    }
    return 0;
}
