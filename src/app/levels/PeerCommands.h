// The commands of brimly-levels that set our solver beside other solvers: the seeded deals
// exported as text, one deal solved from standard input (our own adapter), and the check of
// any solver's answer against the pour rule and our shortest length.
#pragma once

#include <cstdint>
#include <string>

namespace Brimly::PeerCommands {

/// `count` deals of `colors` colours and `empty` empty tubes, seeds from `seed`, one per line.
int Deals(int colors, int empty, int count, unsigned seed);
/// Reads one deal on standard input and prints its pours, "unsolvable" or nothing, then
/// "time_ms X": the solve call alone. When the search's budget (`maxMegabytes` of tables per
/// phase, 0 for the solver's own) runs out first: one "gave up" line and exit 3.
int SolveStdin(bool fast, std::uint64_t maxMegabytes = 0);
/// Replays the answer in `answerPath` ("-": standard input) on the deal in `dealPath` and prints
/// one JSON line: exit 0 when it wins (or rightly says unsolvable, or gives no answer), 1 when
/// it is wrong, 2 when either file cannot be read as what it should be.
int Verify(const std::string& dealPath, const std::string& answerPath);

}  // namespace Brimly::PeerCommands
