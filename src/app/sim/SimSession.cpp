// The read-answer loop of `brimly sim`.
#include "app/sim/SimSession.h"

#include <istream>
#include <ostream>
#include <streambuf>

#include "platform/engine/base/Debug.h"

namespace Brimly::Sim {

namespace {

// Reads commands line by line and writes a JSON line back for each one that is not skipped. Run
// gets a line from ReadLine and hands it to Answer, or to AnswerTooLong when it passed the size
// limit; both count the line and send their JSON through Logged, which reports errors under that
// number. The loop ends once Answer has executed a quit or the input has run out.
enum class Read { Line, TooLong, End };

// One line without its newline, at most SimSession::kMaxLineBytes; the rest of a longer one
// is read and dropped, so memory stays bounded whatever the input.
Read ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    bool tooLong = false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline is still returned; the following call then reads
            // nothing and reports End.
            if (!any) return Read::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() < SimSession::kMaxLineBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return tooLong ? Read::TooLong : Read::Line;
}

}  // namespace

std::optional<std::string> SimSession::Answer(std::string_view line) {
    // Counted before parsing, so blank and comment lines count too and the logged number matches
    // the input.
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
            // Set after the command ran; Run still writes this answer before its loop looks at the
            // flag.
            if (parsed.command.kind == CommandKind::Quit) quit_ = true;
            break;
    }
    return Logged(answer);
}

std::string SimSession::AnswerTooLong() {
    ++lineNumber_;
    return Logged(Json::Object()
                      .Set("ok", false)
                      .Set("error", "line longer than " + std::to_string(kMaxLineBytes) +
                                        " bytes (1 MB); ignored"));
}

std::string SimSession::Logged(const Json& answer) const {
    if (answer.IsObject() && answer.Contains("error"))
        Debug::LogError("sim: line " + std::to_string(lineNumber_) + ": " +
                        answer.GetString("error", ""));
    return answer.Dump();
}

void SimSession::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_) {
        const Read read = ReadLine(in, line);
        if (read == Read::End) break;
        const std::optional<std::string> answer =
            read == Read::TooLong ? AnswerTooLong() : Answer(line);
        if (answer) out << *answer << '\n' << std::flush;
    }
}

}  // namespace Brimly::Sim
