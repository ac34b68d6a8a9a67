// Pictures of the game scene drawn the way `brimly shot` draws them (SDL's software renderer
// into a surface, no display), probed at the places the scene says things are: the layers'
// colours, a level surface in a tilted glass, the lifted tube, the level label, every tube on
// screen at other window sizes, and the files `brimly shot` writes.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/front/Shot.h"
#include "app/sim/SimSession.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextLayout.h"
#include "screens/GameplayUI.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Brimly::Sim::Simulator;
using Colvane::Gameplay::Gameplay;
using Colvane::Gameplay::Water::Collections;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

int Distance(Rgb a, Color c) {
    return std::abs(a.r - static_cast<int>(c.r * 255)) +
           std::abs(a.g - static_cast<int>(c.g * 255)) +
           std::abs(a.b - static_cast<int>(c.b * 255));
}

// The game scene at a screen size after a script, with its picture.
class Frame {
  public:
    Frame(int level, const std::string& script, int width = 1080, int height = 1920) {
        Brimly::Sim::SimOptions options;
        options.seed = 1;
        options.level = level;
        std::string error;
        sim_ = Simulator::Create(options, error);
        if (!sim_) throw std::runtime_error(error);
        Screen::SetResolution(width, height);
        Brimly::Sim::SimSession session(*sim_);
        std::istringstream in(script);
        std::ostringstream out;
        session.Run(in, out);
        fonts_ =
            Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
        picture_ = Brimly::Sdl::Screenshot::Capture(fonts_.get(), error);
        if (picture_.width != width) throw std::runtime_error(error);
    }

    // Pixel at a screen point (origin bottom left, as the engine counts).
    Rgb At(Vector2 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, picture_.width - 1);
        const int y =
            std::clamp(picture_.height - 1 - static_cast<int>(screen.y), 0, picture_.height - 1);
        const std::uint8_t* p =
            &picture_.rgba[(static_cast<std::size_t>(y) * picture_.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Vector2 ToScreen(Vector3 world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Collections& Tube(int i) const {
        return *Gameplay::Instance()->collections[static_cast<std::size_t>(i)].Get();
    }
    int Tubes() const { return sim_->TubeCount(); }
    const Brimly::Sdl::Picture& picture() const { return picture_; }
    Simulator& sim() { return *sim_; }

  private:
    std::unique_ptr<Simulator> sim_;
    std::unique_ptr<Brimly::Sdl::FontLibrary> fonts_;
    Brimly::Sdl::Picture picture_;
};

// The palette entry nearest to a pixel.
int NearestColour(const Collections& tube, Rgb px) {
    int best = -1, bestDistance = 1 << 30;
    for (int id = 0; id < static_cast<int>(tube.setting->colors.size()); ++id) {
        const int d = Distance(px, tube.setting->GetColor(id));
        if (d < bestDistance) bestDistance = d, best = id;
    }
    return best;
}

TEST(ShotPicture, EveryLayerShowsItsColourWhereTheLayerIs) {
    for (int level : {2, 40, 254}) {
        Frame f(level, "");
        const auto tubes = f.sim().Tubes();
        for (int i = 0; i < f.Tubes(); ++i) {
            const auto& liquid = *static_cast<const LiquidRenderer*>(f.Tube(i).liquid.Get());
            const float h = liquid.size().y;
            for (std::size_t k = 0; k < tubes[static_cast<std::size_t>(i)].size(); ++k) {
                const float y = -h / 2 + (static_cast<float>(k) + 0.5f) / 4.0f * h;
                const Vector2 at =
                    f.ToScreen(liquid.transform()->TransformPoint(Vector3(0.1f, y, 0)));
                EXPECT_EQ(NearestColour(f.Tube(i), f.At(at)), tubes[static_cast<std::size_t>(i)][k])
                    << "level " << level << " tube " << i << " layer " << k;
            }
        }
    }
}

bool Liquid(Rgb p) {
    return p.r > p.g + 60 && p.r > p.b + 40;  // level 1's red, also under the glass's shine
}

TEST(ShotPicture, ATiltedGlassKeepsItsSurfaceLevel) {
    // Level 1: the tube on the left pours into the one on the right; half a second in it
    // leans well over. (The tutorial has turned the list round: the left one is tube 1.)
    Frame f(0, "tap 1\ntap 0\nwait 0.45\n");
    const Transform* body = f.Tube(1).transform()->GetChild(0);
    const float tilt = body->localEulerAngles().z;
    ASSERT_GT(std::abs(Mathf::DeltaAngle(0.0f, tilt)), 30.0f) << "the glass does not lean";
    // Columns across the pouring glass, left of the target: the first liquid pixel from the
    // top is the surface. Across the middle of the pool it is flat.
    const Vector2 centre = f.ToScreen(f.Tube(1).transform()->position());
    const Vector2 target = f.ToScreen(f.Tube(0).transform()->position());
    const float unit = f.ToScreen(Vector3(1, 0, 0)).x - f.ToScreen(Vector3(0, 0, 0)).x;
    std::vector<int> tops;
    for (int x = static_cast<int>(centre.x - 2.0f * unit);
         x < static_cast<int>(target.x - 0.6f * unit); ++x)
        for (int y = f.picture().height - 1; y > 0; --y)
            if (Liquid(f.At(Vector2(static_cast<float>(x), static_cast<float>(y))))) {
                tops.push_back(y);
                break;
            }
    ASSERT_GT(tops.size(), 20u);
    const std::size_t quarter = tops.size() / 4;
    const auto [lo, hi] = std::minmax_element(tops.begin() + static_cast<long>(quarter),
                                              tops.end() - static_cast<long>(quarter));
    EXPECT_LE(*hi - *lo, 2) << "the surface runs from " << *lo << " to " << *hi;
}

// The topmost bright rim pixel in a tube's column (screen y, origin bottom left).
int RimTop(const Frame& f, int tube) {
    // From a little above the tallest lift down, below the level label.
    const Vector2 c = f.ToScreen(f.Tube(tube).transform()->position());
    const float unit = f.ToScreen(Vector3(0, 1, 0)).y - f.ToScreen(Vector3(0, 0, 0)).y;
    for (int y = static_cast<int>(c.y + 2.6f * unit); y > 0; --y) {
        const Rgb p = f.At(Vector2(c.x, static_cast<float>(y)));
        if (p.r > 200 && p.g > 200 && p.b > 200) return y;
    }
    return -1;
}

TEST(ShotPicture, TheSelectedTubeIsDrawnHigherThanTheRest) {
    Frame f(2, "tap 1\nsettle\n");
    ASSERT_EQ(f.sim().Selected(), 1);
    const int lifted = RimTop(f, 1);
    EXPECT_GT(lifted, RimTop(f, 0) + 20);
    EXPECT_GT(lifted, RimTop(f, 2) + 20);
    EXPECT_EQ(RimTop(f, 0), RimTop(f, 2));
}

TEST(ShotPicture, TheLevelLabelIsDrawnInItsRectangle) {
    Frame f(4, "");
    const auto corners = GameplayUI::Instance()->levelText->rectTransform()->GetWorldCorners();
    int inside = 0, below = 0;
    const float height = corners[1].y - corners[0].y;
    for (float y = corners[0].y; y < corners[1].y; y += 1.0f)
        for (float x = corners[0].x; x < corners[3].x; x += 1.0f) {
            const auto bright = [&](float yy) {
                const Rgb p = f.At(Vector2(x, yy));
                return p.r > 200 && p.g > 200 && p.b > 200;
            };
            inside += bright(y);
            below += bright(y - 1.5f * height);
        }
    EXPECT_GT(inside, 2000) << "no text where \"Level: 5\" stands";
    EXPECT_EQ(below, 0);
}

// The bulb in the top left corner: its amber face with the white bulb on it while the board is
// at rest, and nothing of it while a pour runs.
TEST(ShotPicture, TheHintBulbShowsAtRestAndNotDuringAPour) {
    struct Case {
        const char* script;
        bool shown;
    };
    for (const Case& c : {Case{"", true}, Case{"tap 0\ntap 3\nwait 0.1\n", false}}) {
        SCOPED_TRACE(c.script);
        Frame f(4, c.script);
        const auto corners = GameplayUI::Instance()->hintButton->rectTransform()->GetWorldCorners();
        int amber = 0, white = 0, pixels = 0;
        for (float y = corners[0].y + 4; y < corners[1].y - 4; y += 1.0f)
            for (float x = corners[0].x + 4; x < corners[3].x - 4; x += 1.0f) {
                const Rgb p = f.At(Vector2(x, y));
                amber += p.r > 200 && p.g > 120 && p.g < 200 && p.b < 90;
                white += p.r > 235 && p.g > 235 && p.b > 235;
                ++pixels;
            }
        ASSERT_GT(pixels, 10000);
        if (c.shown) {
            EXPECT_GT(amber, pixels / 2) << "the face fills the button";
            EXPECT_GT(white, pixels / 20) << "the bulb is drawn on it";
        } else {
            EXPECT_EQ(amber, 0);
            EXPECT_EQ(white, 0);
            // Nor its shadow: the corner is the backdrop, as it is a button's height below.
            const float below = corners[1].y - corners[0].y + 20;
            long diff = 0;
            for (float y = corners[0].y; y < corners[1].y; y += 2.0f)
                for (float x = corners[0].x; x < corners[3].x; x += 2.0f) {
                    const Rgb a = f.At(Vector2(x, y)), b = f.At(Vector2(x, y - below));
                    diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                }
            EXPECT_LT(diff / (pixels / 4), 8) << "the corner differs from the backdrop below it";
        }
    }
}

TEST(ShotPicture, AtEveryWindowSizeEachTubeIsOnScreenAndNothingIsDrawnOutside) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{1440, 1080}}) {
        Frame f(254, "tap 3\nsettle\n", w, h);
        ASSERT_EQ(f.Tubes(), 14);
        for (int i = 0; i < f.Tubes(); ++i)
            for (float dx : {-0.5f, 0.5f})
                for (float dy : {-1.6f, 1.7f}) {
                    const Vector2 p =
                        f.ToScreen(f.Tube(i).transform()->TransformPoint(Vector3(dx, dy, 0)));
                    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h)
                        << w << "x" << h << " tube " << i << " corner at " << p.x << ", " << p.y;
                }
        // What was submitted stays on the target, feathering aside.
        Brimly::Sdl::SceneDrawer drawer(nullptr);
        Brimly::Sdl::Batch batch;
        drawer.Build(DrawList::Build(), batch);
        for (const Brimly::Sdl::Vertex& v : batch.vertices())
            ASSERT_TRUE(v.x >= -2 && v.y >= -2 && v.x <= w + 2 && v.y <= h + 2)
                << w << "x" << h << ": a vertex at " << v.x << ", " << v.y;
        // The tubes, the six buttons round the edges (the hint bulb the latest) and the label.
        EXPECT_LT(f.picture().drawCalls, 34);
    }
}

// The backdrop of a large phone is whole: no black wedge where SDL's software renderer once
// overflowed, at any of the sizes where it did. The backdrop is a dark gradient, never black.
TEST(ShotPicture, TheBackdropOfALargeScreenHasNoBlackWedge) {
    for (auto [w, h] : {std::pair{1200, 2200}, std::pair{1440, 3200}, std::pair{3200, 1440}}) {
        Frame f(4, "wait 0.2\n", w, h);
        int black = 0, probes = 0;
        for (int y = 0; y < h; y += 16)
            for (int x = 0; x < w; x += 16, ++probes) {
                const Rgb p = f.At(Vector2(static_cast<float>(x), static_cast<float>(y)));
                black += p.r + p.g + p.b < 12 ? 1 : 0;
            }
        EXPECT_EQ(black, 0) << w << "x" << h << ": " << black << " of " << probes
                            << " probes black";
    }
}

TEST(ShotProgram, WritesANumberedPictureForEachShotLineAndTheLastFrame) {
    const Brimly::Support::ScratchFolder scratch("brimly-shot");
    const fs::path dir = scratch.path();
    std::string error;
    auto options = Brimly::Front::ShotOptions::Parse(
        {"--out", (dir / "pour.png").string(), "--size", "360x640", "--level", "0"}, error);
    ASSERT_TRUE(options) << error;
    std::istringstream script("tap 0\ntap 1\nshot\nwait 0.3\nshot\nshot " +
                              (dir / "named.png").string() + "\n");
    std::ostringstream answers;
    EXPECT_EQ(Brimly::Front::Shot::Run(*options, script, answers), 0);
    for (const char* name : {"pour.png", "pour-1.png", "pour-2.png", "named.png"}) {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load((dir / name).string().c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << name;
        stbi_image_free(pixels);
        EXPECT_EQ(w, 360) << name;
        EXPECT_EQ(h, 640) << name;
    }
    EXPECT_NE(answers.str().find("\"drawCalls\""), std::string::npos);
}

using Brimly::Support::FileSizeLimit;

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ShotProgram, APictureThatCannotBeWrittenWholeFailsInOneLineAndLeavesNoPartOfIt) {
    const Brimly::Support::ScratchFolder scratch("brimly-shot-cut");
    const fs::path dir = scratch.path();
    struct Case {
        const char* what;
        std::string out;       // --out
        std::string script;    // the sim script
        bool limited;          // under a file-size limit smaller than one picture
        const char* because;   // in the error line
        std::size_t lost = 1;  // pictures not written, a line each
    };
    const std::string old = "an older picture";
    const std::vector<Case> cases = {
        {"a full device", "/dev/full", "", false, "No space left on device"},
        {"a disk that fills up during the last frame", (dir / "pour.png").string(), "", true,
         "File too large"},
        {"a disk that fills up during a shot line", (dir / "pour.png").string(), "shot\n", true,
         "File too large", 2},
        {"a named shot into a folder that is not there", (dir / "last.png").string(),
         "shot " + (dir / "missing" / "a.png").string() + "\n", false, "No such file or directory"},
        {"a directory as the picture", dir.string(), "", false, "it is a directory"},
    };
    for (const Case& c : cases) {
        if (c.out == "/dev/full" && !fs::exists("/dev/full")) continue;
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "pour.png", std::ios::binary) << old;
        std::string error;
        auto options = Brimly::Front::ShotOptions::Parse(
            {"--out", c.out, "--size", "360x640", "--level", "2"}, error);
        ASSERT_TRUE(options) << error;
        std::istringstream script(c.script);
        std::ostringstream answers;
        Debug::Capture log(true);
        int code = 0;
        {
            std::optional<FileSizeLimit> limit;
            if (c.limited) limit.emplace(4096);
            code = Brimly::Front::Shot::Run(*options, script, answers);
        }
        EXPECT_EQ(code, 1) << c.what;
        ASSERT_EQ(log.errors().size(), c.lost) << c.what;
        for (const std::string& line : log.errors()) {
            EXPECT_NE(line.find("shot: cannot write "), std::string::npos)
                << c.what << ": " << line;
            EXPECT_NE(line.find(c.because), std::string::npos) << c.what << ": " << line;
        }
        EXPECT_EQ(answers.str().find("\"ok\":true,\"file\""), std::string::npos)
            << c.what << ": " << answers.str();
        // No half picture beside it, and the older one is as it was (the last frame of a run
        // that lost a shot on the way is still written).
        const bool last = c.out == (dir / "last.png").string();
        const std::vector<std::string> expected =
            last ? std::vector<std::string>{"last.png", "pour.png"}
                 : std::vector<std::string>{"pour.png"};
        EXPECT_EQ(Names(dir), expected) << c.what;
        std::ifstream in(dir / "pour.png", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old) << c.what;
    }
}

TEST(ShotProgram, AScriptThatIsNoFileIsRefusedInOneLine) {
    const Brimly::Support::ScratchFolder scratch("brimly-shot-script");
    const fs::path dir = scratch.path();
    for (auto [script, because] :
         {std::pair{dir.string(), dir.string() + " is a directory"},
          std::pair{(dir / "none.txt").string(),
                    (dir / "none.txt").string() + ": No such file or directory"}}) {
        std::string error;
        auto options =
            Brimly::Front::ShotOptions::Parse({"--out", (dir / "o.png").string(), script}, error);
        ASSERT_TRUE(options) << error;
        std::istringstream in;
        std::ostringstream answers;
        Debug::Capture log(true);
        EXPECT_EQ(Brimly::Front::Shot::Run(*options, in, answers), 2) << script;
        EXPECT_EQ(log.errors(),
                  std::vector<std::string>{"shot: cannot read the script: " + because});
        EXPECT_FALSE(fs::exists(dir / "o.png"));
    }
}

TEST(ShotProgram, RefusesBadOptionsInOneLine) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--size", "10x10"},
                                          {"--out", "a.png", "--size", "0x5"},
                                          {"--out", "a.png", "--size", "wide"},
                                          {"--out", "a.png", "one", "two"},
                                          {"--out", "a.png", "--level", "x"}}) {
        std::string error;
        EXPECT_FALSE(Brimly::Front::ShotOptions::Parse(args, error));
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(error.rfind("shot: ", 0), 0u) << error;
    }
}

}  // namespace
