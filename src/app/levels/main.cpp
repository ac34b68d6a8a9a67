// brimly-levels: checks, solves, grades and generates level tables in the game's format, and
// exports, solves and checks the plain text deals other solvers are compared on.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "DealText.h"
#include "PaletteCommand.h"
#include "PeerCommands.h"
#include "content/TubeTemplate.h"
#include "levels/generator/LevelGenerator.h"
#include "levels/generator/LevelGrade.h"
#include "levels/table/LevelAudit.h"
#include "levels/table/LevelFile.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/base/Debug.h"
#include "solver/Solver.h"

namespace {

using Colvane::Levels::LevelGenerator;
using Colvane::Levels::LevelGrade;
namespace Search = Colvane::Search;

// Within this file only Check returns 1. Solve and Stats exit 0 even when a level proves
// unsolvable or undecided, and 2 covers bad arguments, an unusable table and any exception that
// reaches main.
constexpr int kExitClean = 0;
constexpr int kExitFound = 1;
constexpr int kExitBad = 2;

// Searches run side by side on at most this many threads; with each search's state budget this
// bounds the tool's memory on a table of huge unsolvable levels.
constexpr unsigned kMaxWorkers = 8;

// Written by hand and printed by Usage after the problem, so an option added to one of the
// argument loops below needs its words here too.
constexpr std::string_view kUsage =
    "usage: brimly-levels check FILE\n"
    "       brimly-levels solve FILE [--level K] [--fast]\n"
    "       brimly-levels stats FILE\n"
    "       brimly-levels generate --count N --seed S [--threads T]\n"
    "       brimly-levels deals --colours C --empty E --count N --seed S\n"
    "       brimly-levels solve-stdin [--fast|--shortest] [--max-mb M]\n"
    "       brimly-levels verify DEAL ANSWER\n"
    "       brimly-levels palette [--colours HEX,...] | --search [--seed S] [--restarts R]\n"
    "Levels are numbered from 1, tubes from 0 in table order.\n"
    "check prints one line per finding: exit 0 nothing found, 1 findings, 2 no usable table.\n";

// Returns the exit code as well as printing, so that an argument loop can leave with `return
// Usage(...)`. It writes to standard error, which keeps standard output for results.
int Usage(std::string_view problem) {
    std::cerr << "brimly-levels: " << problem << "\n" << kUsage;
    return kExitBad;
}

// Reads the whole of `text` as one T: "12" gives 12, while "", "12x", "+5" and a value too large
// for T give nothing. A minus sign is read only for signed types, so "-1" is refused for an
// unsigned seed but comes back as -1 for an int; that is why the int options below also test their
// range.
template <class T>
std::optional<T> Number(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so without the test on `end`
    // the text "12x" would pass as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A table as the game reads it, with what the game would pass over without a word.
struct Table {
    // Level numbers on the command line and in the output are positions in this vector plus one,
    // not row numbers of the file.
    std::vector<LevelDataSave> levels;
    std::vector<std::string> findings;  // one line each, rows' first, then levels'
};

// The number of colours in the game's own setting, which ReadTable hands to the audit of the
// levels.
int PaletteSize() {
    return static_cast<int>(Brimly::Content::TubeTemplate::MakeSetting()->colors.size());
}

// Reads and parses as the game does; on failure logs one line and gives nothing. A table with no
// playable level is a failure too (the game refuses it); its findings are printed first, so
// that every dropped row is named.
std::optional<Table> ReadTable(const std::string& path, bool printFindings) {
    std::string error;
    const auto text = LevelFile::Read(path, error);
    if (!text) {
        Debug::LogError("Level table: " + path + " " + error);
        return std::nullopt;
    }
    Table table;
    // The loader is given the findings list first and the two audits append to it afterwards,
    // which fixes the order in which the lines come out.
    const auto rows = LevelTable::LoadLevelData(*text, error, &table.findings);
    if (!rows) {
        Debug::LogError(error);
        return std::nullopt;
    }
    table.levels = LevelTable::LoadLevelDataSave(*rows);
    for (auto& line : LevelAudit::Rows(*rows)) table.findings.push_back(std::move(line));
    for (auto& line : LevelAudit::Levels(table.levels, PaletteSize()))
        table.findings.push_back(std::move(line));
    // Tested only after the audits have run, because their lines are what explains why no row
    // became a level.
    if (table.levels.empty()) {
        if (printFindings)
            for (const auto& line : table.findings) std::cout << line << "\n";
        Debug::LogError("Level table: " + path + " has no playable level (" +
                        std::to_string(rows->size()) + " rows, none with total_pipe 1 or more)");
        return std::nullopt;
    }
    // A caller that passes true gets the findings back in the Table and prints them among its own,
    // as Check does. For the others they are logged here as warnings.
    if (!printFindings)
        for (const auto& line : table.findings) Debug::LogWarning(line);
    return table;
}

// Runs `work(i)` for i in [0, n) on all cores; results are kept by index, so output order and
// content do not depend on scheduling.
template <class R, class F>
std::vector<R> ForEachLevel(std::size_t n, F work) {
    // Sized before any thread starts and never resized, so each thread can write its own element
    // without a lock. R must be default constructible for this.
    std::vector<R> results(n);
    // The shared counter hands out each index once, whichever thread asks. Every worker draws one
    // number past the end before it stops, which does no harm.
    std::atomic<std::size_t> next{0};
    // An exception that leaves a pool thread ends the whole process, so the work passed in has to
    // catch a refused board itself, as TrySolve and the lambda in Stats do.
    auto run = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < n;) results[i] = work(i);
    };
    // The smallest of the three limits, but at least 1: 16 cores and 3 levels give 3 workers, 16
    // cores and 500 levels give 8. hardware_concurrency may return 0 when it does not know, and n
    // may be 0; the outer max covers both.
    const unsigned workers = std::max(
        1u, std::min({std::thread::hardware_concurrency(), kMaxWorkers, static_cast<unsigned>(n)}));
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers; ++w) pool.emplace_back(run);
    // The calling thread is one of the workers, which is why the pool above starts counting at 1
    // and stays empty when one worker is enough.
    run();
    // The threads hold references to `next`, `results` and `work`, so all of them must have ended
    // before this function returns.
    for (auto& t : pool) t.join();
    return results;
}

std::string Bool(bool b) {
    return b ? "true" : "false";
}

// Prints a whole number of hundredths without going through floating point: 1234 becomes "12.34"
// and 1205 becomes "12.05", the %02d keeping the zero.
std::string Hundredths(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", value / 100, value % 100);
    return text;
}

// The solver refuses boards it cannot encode; in a table given to the tool that is a finding
// about the level, not a reason to stop.
struct Attempt {
    Search::SolveResult result;
    // Empty when the solver took the board, otherwise the text of its exception.
    std::string refused;
};

Attempt TrySolve(const LevelDataSave& level, const Search::SolveOptions& options) {
    Attempt attempt;
    try {
        attempt.result = Search::Solver::Solve(LevelGrade::BoardOf(level), options);
    } catch (const std::invalid_argument& e) {
        // Without this a refused board could be taken for one the solver had settled. Callers
        // still look at `refused` first, to tell it from a search that ran out of budget.
        attempt.result.decided = false;
        attempt.refused = e.what();
    }
    return attempt;
}

std::string Pours(int n) {
    return std::to_string(n) + (n == 1 ? " pour" : " pours");
}

// Collects every finding before printing any: those of ReadTable, then the colour counts, then one
// line at most per level from the solver. The exit code depends only on whether the list is empty.
int Check(const std::string& path) {
    auto table = ReadTable(path, true);
    if (!table) return kExitBad;
    const std::vector<LevelDataSave>* levels = &table->levels;
    // Only the findings are moved out; `levels` points at the other member of the same table,
    // which stays whole until the function ends.
    std::vector<std::string> found = std::move(table->findings);
    for (auto& line : LevelAudit::ColourCounts(*levels)) found.push_back(std::move(line));
    // Shortest, so that the stars' `fewest_pours` are held against a proof.
    Search::SolveOptions options;
    options.mode = Search::SolveMode::Shortest;
    // These caps hold for each search, and ForEachLevel may run up to eight searches at once, so
    // raising them raises the tool's peak memory several times over.
    options.maxNodes = 5'000'000;
    options.maxStates = 2'000'000;
    const auto attempts = ForEachLevel<Attempt>(
        levels->size(), [&](std::size_t i) { return TrySolve((*levels)[i], options); });
    // The searches finish in any order, but their results are read here by index, so the same
    // table gives its lines in the same order.
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        const std::string level = "Level " + std::to_string(i + 1);
        const Search::SolveResult& r = attempts[i].result;
        const int fewest = (*levels)[i].fewestPours;
        // The order of these tests matters. A refused board also has `decided` false, so it must
        // be caught before the "gave up" case, and an undecided one must be caught before
        // `solvable` is taken as an answer. Only a solved level whose table states a fewest gets
        // as far as the comparison. There, a search that stopped with bound 12 and length 14 is
        // reported as "it takes 12 to 14 pours", even if the table says 14.
        if (!attempts[i].refused.empty())
            found.push_back(level + ": the solver cannot take it (" + attempts[i].refused + ")");
        else if (!r.decided)
            found.push_back(level + ": the solver gave up after " + std::to_string(r.nodes) +
                            " positions without a solution");
        else if (!r.solvable)
            found.push_back(level + " cannot be solved without an added tube");
        else if (fewest < 0)
            continue;  // the table does not claim a fewest
        else if (r.optimal && r.length != fewest)
            found.push_back(level + ": fewest_pours is " + std::to_string(fewest) +
                            " but the shortest win takes " + Pours(r.length));
        else if (!r.optimal)
            found.push_back(level + ": fewest_pours is " + std::to_string(fewest) +
                            " but the solver could not prove the shortest win within its budget "
                            "(it takes " +
                            std::to_string(r.bound) + " to " + Pours(r.length) + ")");
    }
    for (const auto& line : found) std::cout << line << "\n";
    return found.empty() ? kExitClean : kExitFound;
}

// Prints one JSON object per level, for the whole table or for the level `only`. Unlike Check it
// sets no budget of its own and leaves the solver's defaults in place.
int Solve(const std::string& path, std::optional<int> only, bool fast) {
    const auto table = ReadTable(path, false);
    if (!table) return kExitBad;
    const std::vector<LevelDataSave>* levels = &table->levels;
    // Has to come before the range is worked out below, since 0 or a number past the end would
    // index outside the vector.
    if (only && (*only < 1 || *only > static_cast<int>(levels->size()))) {
        std::cerr << "brimly-levels: no level " << *only << " (the table has " << levels->size()
                  << ")\n";
        return kExitBad;
    }
    Search::SolveOptions options;
    options.mode = fast ? Search::SolveMode::Fast : Search::SolveMode::Shortest;
    // Turns the level number into a half-open range of indexes: level 3 gives first 2 and last 3,
    // so the loop runs once.
    const std::size_t first = only ? *only - 1 : 0;
    const std::size_t last = only ? *only : levels->size();
    // Levels are solved one after another, not through ForEachLevel, so no other search of this
    // process competes with the one being timed.
    for (std::size_t i = first; i < last; ++i) {
        const Colvane::Rules::Board board = LevelGrade::BoardOf((*levels)[i]);
        Search::SolveResult r;
        std::string refused;
        // The clock starts after the board has been built, so "ms" covers the call to the solver
        // alone.
        const auto start = std::chrono::steady_clock::now();
        try {
            r = Search::Solver::Solve(board, options);
        } catch (const std::invalid_argument& e) {
            r.decided = false;
            refused = e.what();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::ostringstream line;
        // The level is numbered from 1 but the tubes in "moves" from 0, so a pour from the first
        // tube to the fourth reads "0->3".
        line << "{\"level\":" << i + 1 << ",\"solvable\":" << Bool(r.solvable)
             << ",\"decided\":" << Bool(r.decided) << ",\"moves\":[";
        for (std::size_t m = 0; m < r.moves.size(); ++m)
            line << (m ? "," : "") << '"' << r.moves[m].from << "->" << r.moves[m].to << '"';
        char timing[32];
        std::snprintf(timing, sizeof timing, "%.3f", ms);
        line << "],\"length\":" << r.length << ",\"optimal\":" << Bool(r.optimal)
             << ",\"bound\":" << r.bound << ",\"nodes\":" << r.nodes << ",\"ms\":" << timing;
        // The refusal is free text, so it goes through the JSON library to have its quotes and
        // backslashes escaped. The closing brace waits until after it because this field is
        // optional.
        if (!refused.empty()) line << ",\"refused\":" << nlohmann::json(refused).dump();
        std::cout << line.str() << "}\n";
    }
    return kExitClean;
}

int Stats(const std::string& path) {
    const auto table = ReadTable(path, false);
    if (!table) return kExitBad;
    const std::vector<LevelDataSave>* levels = &table->levels;
    // Filled from the worker threads. Each call writes only the string at its own index, so no
    // lock is needed, and the vector must keep its size while they run.
    std::vector<std::string> refused(levels->size());
    const auto grades = ForEachLevel<LevelGrade>(levels->size(), [&](std::size_t i) {
        try {
            // Grades under the generator's search budget, so a level is measured here with the
            // same limit the generator defines for itself.
            return LevelGrade::Of((*levels)[i], LevelGenerator::kSearchBudget);
        } catch (const std::invalid_argument& e) {
            refused[i] = e.what();
            LevelGrade none;
            none.decided = false;
            return none;
        }
    });
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const auto& tubes = (*levels)[i].colorConfigs;
        int empty = 0;
        std::vector<int> colours;
        for (const auto& tube : tubes) {
            if (tube.colorids.empty()) ++empty;
            // Counts distinct colour ids over all tubes by a linear search. Tubes holding 1, 2 and
            // 2, 3 give three colours.
            for (int id : tube.colorids)
                if (std::find(colours.begin(), colours.end(), id) == colours.end())
                    colours.push_back(id);
        }
        const LevelGrade& g = grades[i];
        std::cout << "{\"level\":" << i + 1 << ",\"tubes\":" << tubes.size()
                  << ",\"colours\":" << colours.size() << ",\"empty\":" << empty
                  << ",\"solvable\":" << Bool(g.solvable) << ",\"decided\":" << Bool(g.decided)
                  << ",\"graded\":" << Bool(g.graded) << ",\"length\":" << g.length
                  << ",\"optimal\":" << Bool(g.optimal) << ",\"bound\":" << g.bound
                  << ",\"nodes\":" << g.nodes << ",\"deadEnds\":" << g.deadEnds
                  << ",\"pours\":" << g.pours << ",\"losingPours\":" << g.losingPours
                  << ",\"partialPours\":" << g.partialPours << ",\"space\":" << g.space
                  << ",\"trapBits\":" << Hundredths(g.trapBits)
                  << ",\"difficulty\":" << Hundredths(g.difficulty);
        if (!refused[i].empty()) std::cout << ",\"refused\":" << nlohmann::json(refused[i]).dump();
        std::cout << "}\n";
    }
    return kExitClean;
}

// Only the level of each generated entry is kept. The table goes to standard output, as this
// command takes no file name.
int Generate(int count, uint64_t seed, int threads) {
    const auto generated = LevelGenerator::Generate(count, seed, threads);
    std::vector<LevelDataSave> levels;
    levels.reserve(generated.size());
    for (const auto& g : generated) levels.push_back(g.level);
    std::cout << LevelTable::Write(levels);
    return kExitClean;
}

// deals --colours C --empty E --count N --seed S: every option once, nothing else.
int DealsCommand(const std::vector<std::string>& args) {
    // Optionals tell an option that was not given from one given as 0, which is a valid value for
    // --empty, --count and --seed.
    std::optional<int> colours, empty, count;
    std::optional<unsigned> seed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option that ends the line without its value fails every test below and is reported as
        // an unexpected argument, so args[++i] never reads past the end.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--colours" && hasValue) {
            colours = Number<int>(args[++i]);
            if (!colours || *colours < 1) return Usage("--colours needs a number from 1");
        } else if (args[i] == "--empty" && hasValue) {
            empty = Number<int>(args[++i]);
            if (!empty || *empty < 0) return Usage("--empty needs a number from 0");
        } else if (args[i] == "--count" && hasValue) {
            count = Number<int>(args[++i]);
            if (!count || *count < 0) return Usage("--count needs a number of deals");
        } else if (args[i] == "--seed" && hasValue) {
            if (!(seed = Number<unsigned>(args[++i]))) return Usage("--seed needs a number");
        } else {
            return Usage("unexpected argument " + args[i]);
        }
    }
    if (!colours || !empty || !count || !seed)
        return Usage("deals needs --colours, --empty, --count and --seed");
    // Both are at least 0 here, so the difference cannot wrap where the sum would.
    if (*empty > Brimly::DealText::kMaxTubes - *colours) {
        std::cerr << "brimly-levels: deals has " << Brimly::DealText::kMaxTubes
                  << " tubes at most (--colours " << *colours << " + --empty " << *empty << ")\n";
        return kExitBad;
    }
    return Brimly::PeerCommands::Deals(*colours, *empty, *count, *seed);
}

int SolveStdinCommand(const std::vector<std::string>& args) {
    bool fast = false;
    // 0 stands for "not given" and leaves the solver its own budget, which is why --max-mb itself
    // refuses 0.
    std::uint64_t megabytes = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--max-mb" && i + 1 < args.size()) {
            const auto mb = Number<std::uint64_t>(args[++i]);
            // The limit keeps the later conversion to bytes in range: 1048576 megabytes shifted
            // left by 20 is 2^40, well inside 64 bits.
            if (!mb || *mb < 1 || *mb > (std::uint64_t{1} << 20))
                return Usage("--max-mb needs a number of megabytes from 1 to 1048576");
            megabytes = *mb;
        } else if (args[i] == "--fast" || args[i] == "--shortest") {
            // When both are given, the last one wins.
            fast = args[i] == "--fast";
        } else {
            return Usage("unexpected argument " + args[i]);
        }
    }
    return Brimly::PeerCommands::SolveStdin(fast, megabytes);
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("no command");
    const std::string& command = args[0];
    if (command == "deals") return DealsCommand(args);
    if (command == "solve-stdin") return SolveStdinCommand(args);
    if (command == "verify") {
        // The count includes the command's own name, so 3 means two files.
        if (args.size() != 3)
            return Usage("verify takes a DEAL file and an ANSWER file (- for stdin)");
        return Brimly::PeerCommands::Verify(args[1], args[2]);
    }
    if (command == "check" || command == "stats") {
        if (args.size() != 2) return Usage(command + " takes one FILE");
        return command == "check" ? Check(args[1]) : Stats(args[1]);
    }
    if (command == "solve") {
        std::optional<std::string> file;
        std::optional<int> level;
        bool fast = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--fast") {
                fast = true;
            } else if (args[i] == "--level") {
                // The increment comes first, so a --level at the end of the line stops at the size
                // test and args[i] is not read. Whether the level exists is left to Solve, which
                // knows the table.
                if (++i == args.size() || !(level = Number<int>(args[i])))
                    return Usage("--level needs a level number");
            } else if (!file && !args[i].starts_with("--")) {
                // Only the first word that does not start with "--" lands here; a second one is
                // refused below as unexpected.
                file = args[i];
            } else {
                return Usage("unexpected argument " + args[i]);
            }
        }
        if (!file) return Usage("solve needs a FILE");
        return Solve(*file, level, fast);
    }
    // This command receives its arguments without its own name in front, unlike DealsCommand and
    // SolveStdinCommand, whose loops skip args[0].
    if (command == "palette") return Brimly::PaletteCommand::Run({args.begin() + 1, args.end()});
    if (command == "generate") {
        std::optional<int> count;
        std::optional<uint64_t> seed;
        // Stays 0 when --threads is not given. The option refuses 0, so the generator can tell the
        // two apart.
        int threads = 0;
        for (std::size_t i = 1; i < args.size(); ++i) {
            const bool hasValue = i + 1 < args.size();
            if (args[i] == "--count" && hasValue) {
                if (!(count = Number<int>(args[++i])) || *count < 0)
                    return Usage("--count needs a number of levels");
            } else if (args[i] == "--seed" && hasValue) {
                if (!(seed = Number<uint64_t>(args[++i]))) return Usage("--seed needs a number");
            } else if (args[i] == "--threads" && hasValue) {
                const auto t = Number<int>(args[++i]);
                if (!t || *t < 1) return Usage("--threads needs a positive number");
                threads = *t;
            } else {
                return Usage("unexpected argument " + args[i]);
            }
        }
        if (!count || !seed) return Usage("generate needs --count and --seed");
        return Generate(*count, *seed, threads);
    }
    return Usage("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run({argv + 1, argv + argc});
    } catch (const std::exception& e) {
        // Out of memory or a fault of the tool itself: one line, never an abort.
        Debug::LogError(std::string("brimly-levels: ") + e.what());
    } catch (...) {
        Debug::LogError("brimly-levels: unknown failure");
    }
    // Reached only after one of the handlers above. It must not be 1, which a script running check
    // would read as findings in the table.
    return kExitBad;
}
