// The shot run: the sim session with a handler that draws the frame as it stands.
#include "app/front/Shot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/sim/SimSession.h"
#include "app/sim/Simulator.h"
#include "content/PaintCache.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/TextLayout.h"

namespace Brimly::Front {

namespace {

// Runs one sim script to its end and turns the screen into PNG files on the way. The handler given
// to the simulator answers each request for a picture with JSON, so a failure there is told to the
// caller and does not set the exit code; the last picture, drawn after the session, does. Both go
// through the same writer, with the same fonts and options.
constexpr int kBadArguments = 2;

bool Write(const ShotOptions& o, Sdl::FontLibrary* fonts, const std::string& path,
           std::string& error, int& drawCalls) {
    // A width of 0 means that the capture failed, with the reason left in `error`. Shrinking comes
    // after the capture, so `maxWidth` changes the file and not the size the frame is drawn at.
    Sdl::Picture picture = Sdl::Screenshot::Capture(fonts, error);
    if (picture.width == 0) return false;
    drawCalls = picture.drawCalls;
    if (o.maxWidth) picture = Sdl::Screenshot::Shrink(picture, *o.maxWidth);
    return Sdl::Screenshot::WritePng(picture, path, error);
}

}  // namespace

int Shot::Run(const ShotOptions& o, std::istream& in, std::ostream& out) {
    std::ifstream file;
    std::istream* script = &in;
    if (o.script && *o.script != "-") {
        // A pipe or a terminal is a script as good as a file; a directory opens but cannot be read.
        struct stat st {};
        if (::stat(o.script->c_str(), &st) != 0) {
            Debug::LogError("shot: cannot read the script: " + *o.script + ": " +
                            std::strerror(errno));
            return kBadArguments;
        }
        if (S_ISDIR(st.st_mode)) {
            Debug::LogError("shot: cannot read the script: " + *o.script + " is a directory");
            return kBadArguments;
        }
        file.open(*o.script);
        if (!file) {
            Debug::LogError("shot: cannot read the script: " + *o.script + ": " +
                            std::strerror(errno));
            return kBadArguments;
        }
        script = &file;
    }
    std::string error;
    auto fonts = Sdl::FontLibrary::Open(Sdl::FontLibrary::DefaultDirectory(), error);
    if (!fonts) Debug::LogError(error + "; pictures have no text");
    Content::PaintCache::UseFolder(DataFolder(o.sim.dataDir));
    auto sim = Sim::Simulator::Create(o.sim, error);
    if (!sim) {
        Debug::LogError(error);
        return kBadArguments;
    }
    Screen::SetResolution(o.width, o.height);
    int numbered = 0;
    bool lostOne = false;  // a `shot` line's picture could not be written
    sim->OnShot([&](const std::string& path) {
        const std::string target = path.empty() ? o.Numbered(++numbered) : path;
        std::string why;
        int calls = 0;
        if (!Write(o, fonts.get(), target, why, calls)) {
            lostOne = true;
            return Json::Object().Set("ok", false).Set("error", why);
        }
        return Json::Object().Set("ok", true).Set("file", target).Set("drawCalls", calls);
    });
    Sim::SimSession session(*sim);
    try {
        session.Run(*script, out);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("shot: internal error: ") + e.what());
        return 1;
    }
    int calls = 0;
    if (!Write(o, fonts.get(), o.out, error, calls)) {
        Debug::LogError(error);
        return 1;
    }
    // A run that lost a picture on the way has failed, though the last frame was written (the
    // session has said which).
    return lostOne ? 1 : 0;
}

}  // namespace Brimly::Front
