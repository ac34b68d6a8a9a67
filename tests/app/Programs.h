// Runs the built programs (brimly, brimly-levels) as a player's shell would, in a fresh folder
// per test: files written there, standard input given, exit code and output lines read back.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace Brimly::Programs {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;  // -1 when the program did not exit by itself (a signal)
    std::vector<std::string> out;
    std::vector<std::string> err;
};

inline std::string Slurp(const fs::path& path) {
    return Support::ScratchFolder::Read(path);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ProgramTest : public testing::Test {
  protected:
    fs::path Write(const std::string& name, const std::string& text) {
        return scratch_.WriteFile(name, text);
    }

    // `program` is "brimly" or "brimly-levels"; `args` go through the shell as written.
    Outcome Run(const std::string& program, const std::string& args,
                const std::string& input = "") {
        const fs::path in = Write("stdin", input);
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const std::string command = std::string(BRIMLY_BINARY_DIR "/src/app/") + program + " " +
                                    args + " <" + in.string() + " >" + out.string() + " 2>" +
                                    err.string();
        const int status = std::system(command.c_str());
        Outcome run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Lines(Slurp(out));
        run.err = Lines(Slurp(err));
        return run;
    }

    Support::ScratchFolder scratch_{"brimly-program"};
    const fs::path dir_ = scratch_.path();
};

}  // namespace Brimly::Programs
