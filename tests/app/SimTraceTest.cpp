// The golden trace: the sim plays a fixed level through a fixed script (a lift put back, a
// refused pour, two pours in flight at once, an undo, the extra tube, the win and its
// aftermath), and every frame's state is folded into one hash compared with a constant, so
// that any change of timing or rules shows at once.
//
// Updating the constant: only when a change is meant to alter what a player sees frame by
// frame (a timing, a rule, the state the sim reports). Write the trace before and after the
// change with BRIMLY_SIM_TRACE=FILE set (one line a frame), diff the two to check that only the
// intended frames moved, then paste the value the failing test prints and say why in the
// commit message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "SimTables.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace {

using Brimly::Sim::Button;
using Brimly::Sim::Simulator;

constexpr std::uint64_t kGoldenTrace = 0xfa2b285506f70232ull;

// Positions to the hundredth of a unit and angles to the tenth of a degree: coarse enough that
// another compiler's or CPU's last bits do not show, fine enough that a frame's move does.
long long Hundredths(float v) {
    return std::llround(static_cast<double>(v) * 100.0);
}
long long Degrees10(float degrees) {
    double d = std::fmod(static_cast<double>(degrees), 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    // Half a tenth either side of +-180 is the same tilt.
    const long long tenths = std::llround(d * 10.0);
    return tenths == -1800 ? 1800 : tenths;
}

// One frame: the sim's state object (tubes, selection, busy and done flags, corks, undo count,
// hint, game time) and each tube's position and tilt.
std::string FrameLine(const Simulator& sim) {
    std::string line = sim.State().Dump();
    for (const auto& tube : sim.gameplay().collections) {
        const Vector3 p = tube->transform()->position();
        line += " p" + std::to_string(Hundredths(p.x)) + "," + std::to_string(Hundredths(p.y)) +
                "," + std::to_string(Hundredths(p.z));
        Transform* tilt =
            tube->transform()->childCount() > 0 ? tube->transform()->GetChild(0) : nullptr;
        if (tilt) line += " a" + std::to_string(Degrees10(tilt->localEulerAngles().z));
    }
    return line;
}

// FNV-1a over every frame's line, each ended by a newline.
class Trace {
  public:
    explicit Trace(const char* dumpPath) {
        if (dumpPath) dump_.open(dumpPath);
    }
    void Add(const std::string& line) {
        for (unsigned char c : line + "\n") {
            hash_ ^= c;
            hash_ *= 1099511628211ull;
        }
        if (dump_) dump_ << line << '\n';
        ++frames_;
    }
    std::uint64_t Hash() const { return hash_; }
    int Frames() const { return frames_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
    int frames_ = 0;
    std::ofstream dump_;
};

std::string Hex(std::uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

void Pour(Simulator& sim, int from, int to) {
    sim.Tap(from);
    sim.Tap(to);
}

// The script. Tubes: two of mixed colours and two empty; the win takes four pours.
void Play(Simulator& sim) {
    sim.Tap(0);  // lift, then put back down
    ASSERT_TRUE(sim.Settle());
    sim.Tap(0);
    ASSERT_TRUE(sim.Settle());
    Pour(sim, 0, 1);  // refused: the tops differ
    ASSERT_TRUE(sim.Settle());
    Pour(sim, 0, 2);
    ASSERT_TRUE(sim.Settle());
    Pour(sim, 1, 3);
    ASSERT_TRUE(sim.Settle());
    sim.Press(Button::Undo);  // takes the second pour back
    ASSERT_TRUE(sim.Settle());
    Pour(sim, 1, 3);
    ASSERT_TRUE(sim.Settle());
    sim.Press(Button::AddTube);
    ASSERT_TRUE(sim.Settle());
    Pour(sim, 1, 2);  // two pours in flight at once
    sim.Wait(0.3);
    Pour(sim, 3, 0);
    ASSERT_TRUE(sim.Settle());
    ASSERT_TRUE(sim.Won());
    sim.Wait(
        4.0);  // the win sequence (three effects half a second apart, then 2 s), the win screen
}

TEST(SimTrace, EveryFrameOfAFixedGameHashesToTheGoldenValue) {
    auto sim = Brimly::SimTables::Start(
        Brimly::SimTables::kFirstFreeLevel,
        Brimly::SimTables::FreeLevel({{1, 1, 2, 2}, {2, 2, 1, 1}, {}, {}}));
    ASSERT_TRUE(sim);
    Trace trace(std::getenv("BRIMLY_SIM_TRACE"));
    trace.Add(FrameLine(*sim));
    sim->OnFrame([&] { trace.Add(FrameLine(*sim)); });
    Play(*sim);
    EXPECT_EQ(Hex(trace.Hash()), Hex(kGoldenTrace))
        << trace.Frames() << " frames; see the top of this file before changing the constant";
}

}  // namespace
