// A `brimly sim` program held open by a test: a command line goes in, its one answer line comes
// back, so that a test can play on what the game answered (which tube the hand points at, when
// the win screen shows) the way a player does, through the real program.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/base/Json.h"

class SimProcess {
  public:
    // `args` follow "brimly sim"; standard error goes to `errFile`.
    SimProcess(const std::vector<std::string>& args, const std::string& errFile) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (FILE* err = std::fopen(errFile.c_str(), "w")) ::dup2(::fileno(err), 2);
            ::close(in[1]);
            ::close(out[0]);
            std::vector<std::string> all = {BRIMLY_BINARY_DIR "/src/app/brimly", "sim"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
    }
    ~SimProcess() { Close(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The answer to one command, parsed; a null value when the program gave none.
    Json Send(const std::string& line) {
        if (!to_ || !from_) return Json();
        std::fputs((line + "\n").c_str(), to_);
        std::fflush(to_);
        std::string answer;
        for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';)
            answer.push_back(static_cast<char>(c));
        Json value;
        std::string error;
        EXPECT_TRUE(Json::Parse(answer, value, error)) << line << " -> " << answer << ": " << error;
        return value;
    }

    // Ends the input and waits for the program; answers its exit code (-1 for a signal).
    int Close() {
        if (to_) std::fclose(to_);
        to_ = nullptr;
        if (from_) std::fclose(from_);
        from_ = nullptr;
        if (pid_ <= 0) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};
