// The read-answer loop of `brimly sim`.
#include "app/sim/SimSession.h"

#include <istream>
#include <ostream>

#include "platform/engine/base/Debug.h"

namespace Brimly::Sim {

std::optional<std::string> SimSession::Answer(std::string_view line) {
    ++lineNumber_;
    const ParsedLine parsed = CommandParser::Parse(line);
    Json answer;
    switch (parsed.status) {
        case ParsedLine::Status::Skip:
            return std::nullopt;
        case ParsedLine::Status::Error:
            answer = Json::Object().Set("ok", false).Set("error", parsed.error);
            break;
        case ParsedLine::Status::Ok:
            answer = simulator_.Execute(parsed.command);
            if (parsed.command.kind == CommandKind::Quit) quit_ = true;
            break;
    }
    if (answer.IsObject() && answer.Contains("error"))
        Debug::LogError("sim: line " + std::to_string(lineNumber_) + ": " +
                        answer.GetString("error", ""));
    return answer.Dump();
}

void SimSession::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        if (auto answer = Answer(line)) out << *answer << '\n' << std::flush;
    }
}

}  // namespace Brimly::Sim
