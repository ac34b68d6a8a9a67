// Fresh processes. BM_FirstSolve: the first solve in a fresh process against a warm one. Every
// deal of a class (the seeded deals of solver_bench) is solved in a process of its own, this
// program started again with "--child"; the child times its first Solve call, counts the page
// faults the call took (getrusage), then times the same call warm (the median of 21 more) and
// writes the figures back. The counters give, over the class, the medians of the first and the
// warm time, of their ratio, and the mean and largest faults of the first call.
// BM_ToolProcess: the whole `brimly-levels solve-stdin` process per deal, as bench/peers/run
// starts it but without a shell between: wall time from the spawn to its end, the processor
// time it took (user and system, which a loaded machine does not stretch); and its peak
// resident memory, from a second run under GNU time (/usr/bin/time -f %M), since a process's
// peak counts what its parent held when it forked and this program is the larger. The
// environment variable BRIMLY_LEVELS names another build's tool to measure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rules/RandomDeal.h"
#include "solver/Solver.h"
#include "support/RandomBoards.h"

extern char** environ;

namespace {

using Colvane::Search::SolveMode;
using Colvane::Search::SolveOptions;
using Colvane::Search::Solver;

constexpr int kDeals = 50;
constexpr unsigned kFirstSeed = 1000;
constexpr int kWarmRuns = 21;

std::string self;  // this program, to start again as a child

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// The child: "--child COLOURS EMPTY SEED MODE"; prints "first_ms warm_ms faults".
int Child(int colours, int empty, unsigned seed, SolveMode mode) {
    const auto board = Brimly::Support::RandomBoard(colours, empty, seed);
    SolveOptions options;
    options.mode = mode;
    // The clock's first read faults in its own code and the kernel's time page: not the solve's.
    benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    const long f0 = MinorFaults();
    const auto t0 = std::chrono::steady_clock::now();
    const auto first = Solver::Solve(board, options);
    const auto t1 = std::chrono::steady_clock::now();
    const long f1 = MinorFaults();
    benchmark::DoNotOptimize(first.length);
    std::vector<double> warm;
    for (int i = 0; i < kWarmRuns; ++i) {
        const auto w0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Solver::Solve(board, options).length);
        const auto w1 = std::chrono::steady_clock::now();
        warm.push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
    }
    std::printf("%.6f %.6f %ld\n", std::chrono::duration<double, std::milli>(t1 - t0).count(),
                Median(warm), f1 - f0);
    return 0;
}

struct Figures {
    double first = 0;
    double warm = 0;
    long faults = 0;
};

// Starts the child for one deal and reads its line back; false when it failed.
bool RunChild(int colours, int empty, unsigned seed, int mode, Figures& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::array<std::string, 6> args{"--child",
                                          std::to_string(colours),
                                          std::to_string(empty),
                                          std::to_string(seed),
                                          std::to_string(mode),
                                          ""};
    std::array<char*, 7> argv{const_cast<char*>(self.c_str())};
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        argv[i + 1] = const_cast<char*>(args[i].c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(text.c_str(), "%lf %lf %ld", &out.first, &out.warm, &out.faults) == 3;
}

void BM_FirstSolve(benchmark::State& state) {
    const int colours = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    std::vector<double> first, warm, ratio;
    double faults = 0;
    long most = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDeals; ++i) {
            Figures f;
            if (!RunChild(colours, 2, kFirstSeed + static_cast<unsigned>(i), mode, f)) {
                state.SkipWithError("a child failed");
                return;
            }
            first.push_back(f.first);
            warm.push_back(f.warm);
            ratio.push_back(f.first / f.warm);
            faults += static_cast<double>(f.faults);
            most = std::max(most, f.faults);
        }
    }
    state.counters["first_ms"] = Median(first);
    state.counters["warm_ms"] = Median(warm);
    state.counters["ratio"] = Median(ratio);
    state.counters["faults"] = faults / static_cast<double>(first.size());
    state.counters["max_faults"] = static_cast<double>(most);
}

// Starts `argv` with the deal on its standard input and waits; false when it failed. `cpuMs`
// gets the processor time it took (user and system), which a loaded machine does not stretch.
bool Spawn(const std::vector<std::string>& args, const std::string& dealPath, double& cpuMs) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, dealPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned == 0) wait4(pid, &status, 0, &usage);
    cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The deal as `brimly-levels deals` writes it.
std::string DealLine(const Colvane::Rules::Board& board) {
    std::string line;
    for (const auto& tube : board.ColorLists()) {
        if (!line.empty()) line += ' ';
        if (tube.empty()) line += '-';
        for (std::size_t k = 0; k < tube.size(); ++k)
            line += (k ? "," : "") + std::to_string(tube[k]);
    }
    return line + "\n";
}

void BM_ToolProcess(benchmark::State& state) {
    const int colours = static_cast<int>(state.range(0));
    const bool shortest = state.range(1) != 0;
    // The build's own tool, or another build's named by BRIMLY_LEVELS.
    std::string tool = self.substr(0, self.rfind('/'));
    tool = tool.substr(0, tool.rfind('/')) + "/src/app/brimly-levels";
    if (const char* other = std::getenv("BRIMLY_LEVELS"); other != nullptr) tool = other;
    const std::string dealPath = "/tmp/first_solve_bench-" + std::to_string(getpid()) + ".txt";
    const std::string rssPath = dealPath + ".rss";
    std::vector<double> wall, cpu;
    long rss = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDeals; ++i) {
            {
                const std::string text = DealLine(Brimly::Support::RandomBoard(
                    colours, 2, kFirstSeed + static_cast<unsigned>(i)));
                const int fd = open(dealPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0 ||
                    write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
                    state.SkipWithError("cannot write the deal");
                    return;
                }
                close(fd);
            }
            const std::vector<std::string> run{tool, "solve-stdin",
                                               shortest ? "--shortest" : "--fast"};
            const auto t0 = std::chrono::steady_clock::now();
            double ms = 0;
            const bool ran = Spawn(run, dealPath, ms);
            const auto t1 = std::chrono::steady_clock::now();
            std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", rssPath};
            timed.insert(timed.end(), run.begin(), run.end());
            double ignored = 0;
            if (!ran || !Spawn(timed, dealPath, ignored)) {
                state.SkipWithError(("cannot run " + tool + " (or /usr/bin/time)").c_str());
                unlink(dealPath.c_str());
                return;
            }
            wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpu.push_back(ms);
            FILE* kb = std::fopen(rssPath.c_str(), "r");
            long k = 0;
            if (kb != nullptr && std::fscanf(kb, "%ld", &k) == 1) rss = std::max(rss, k);
            if (kb != nullptr) std::fclose(kb);
        }
    }
    unlink(dealPath.c_str());
    unlink(rssPath.c_str());
    state.counters["wall_ms"] = Median(wall);
    state.counters["max_wall_ms"] = *std::max_element(wall.begin(), wall.end());
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["max_rss_kb"] = static_cast<double>(rss);
}

BENCHMARK(BM_ToolProcess)
    ->ArgsProduct({{6, 9, 12, 13}, {0, 1}})
    ->ArgNames({"colours", "shortest"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Mode 0 is fast, 1 shortest.
BENCHMARK(BM_FirstSolve)
    ->ArgsProduct({{6, 9, 12, 13}, {0, 1}})
    ->ArgNames({"colours", "shortest"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--child") == 0)
        return Child(std::atoi(argv[2]), std::atoi(argv[3]),
                     static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)),
                     std::atoi(argv[5]) != 0 ? SolveMode::Shortest : SolveMode::Fast);
    self = "/proc/self/exe";
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) self.assign(path, static_cast<std::size_t>(n));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
