// Json: the thin layer over the JSON library; turns its exceptions into our conventions.
#include "platform/engine/base/Json.h"

#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Line and column (both from 1) of a byte offset, counting '\n' as the line break.
std::pair<std::size_t, std::size_t> LineColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    // An offset past the end stops at the end of the text, so a fault reported there still gets a
    // valid place.
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The library's message starts with its own tag and, for syntax errors, its own position;
// keep only the reason.
std::string Reason(std::string_view s) {
    if (!s.empty() && s.front() == '[') {
        const auto close = s.find("] ");
        if (close != std::string_view::npos) s.remove_prefix(close + 2);
    }
    // Tests the start of the text only, so the tag has to be gone by now. The first ": " ends the
    // library's position, and later colons belong to the reason.
    if (s.rfind("parse error", 0) == 0) {
        const auto colon = s.find(": ");
        if (colon != std::string_view::npos) s.remove_prefix(colon + 2);
    }
    return std::string(s);
}

// Reads the text again only to learn where and why it failed: every fault the parser finds
// (syntax, bad strings, numbers out of range) reaches parse_error with its byte position.
struct ErrorFinder : nlohmann::json_sax<nlohmann::ordered_json> {
    // As the parser reports it, counted from 1; Parse turns it into an offset from 0.
    std::size_t position = 0;
    std::string reason;
    bool found = false;

    // The value callbacks return true to keep the parser reading; nothing is stored, so the second
    // pass builds no tree.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&,
                     const nlohmann::detail::exception& e) override {
        position = pos;
        reason = Reason(e.what());
        found = true;
        // Returning false ends the pass, so the first fault is the one kept.
        return false;
    }
};

// The offset of the first bracket that opens a level beyond kMaxDepth, outside strings. Copying,
// comparing and writing a value recurse once per level, so a deeper text is refused up front.
std::optional<std::size_t> TooDeep(std::string_view text) {
    // One counter serves both bracket kinds. A mismatch such as "[}" is not noticed here and is
    // left for the parser to report.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Level 512 is still accepted; the bracket that would open level 513 is returned.
            if (++depth > Json::kMaxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // counter to a huge value.
            --depth;
        }
    }
    return std::nullopt;
}

const char* KindName(const nlohmann::ordered_json& v) {
    return v.type_name();
}

// Never returns, so callers can read the value on the next line without an else. The library names
// every numeric kind "number", so an integer too large for ToInt reports "expected an int, got
// number".
[[noreturn]] void WrongKind(const char* wanted, const nlohmann::ordered_json& v) {
    throw std::invalid_argument(std::string("Json: expected ") + wanted + ", got " + KindName(v));
}

// The unsigned case must come first, because the library's is_number_integer is true for unsigned
// values too. Read as signed, 18446744073709551615 would become -1 and seem to fit. A float such
// as 2.0 is refused even though its value is whole.
bool FitsInt(const nlohmann::ordered_json& v) {
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    }
    return false;
}

// Only the unsigned form can be too large: 9223372036854775808 is refused, while a signed value is
// already stored in 64 bits.
bool FitsInt64(const nlohmann::ordered_json& v) {
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    }
    return v.is_number_integer();
}

}  // namespace

Json Json::Object() {
    return Json(Value::object());
}

Json Json::Array() {
    return Json(Value::array());
}

bool Json::Parse(std::string_view text, Json& out, std::string& error) {
    // Runs before the parser, so a text that is too deep never becomes a tree that would have to
    // be copied or destroyed.
    if (const auto deep = TooDeep(text)) {
        const auto [line, column] = LineColumn(text, *deep);
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
                std::to_string(*deep) + "): nested deeper than " + std::to_string(kMaxDepth) +
                " levels";
        return false;
    }
    try {
        // Parsed into a local first: if this throws, `out` has not been touched yet.
        Value parsed = Value::parse(text.begin(), text.end());
        out.value_ = std::move(parsed);
        return true;
    } catch (const std::exception& e) {
        // The text is read a second time only after a failure, so good input pays nothing for the
        // detailed message.
        ErrorFinder finder;
        try {
            Value::sax_parse(text.begin(), text.end(), &finder);
        } catch (const std::exception&) {
            // If the second pass itself throws, its findings are dropped and the first exception
            // supplies the reason, without a position.
            finder.found = false;
        }
        if (!finder.found) {
            error = Reason(e.what());
            return false;
        }
        // The position counts from 1 and points just past the offending character.
        const std::size_t offset = finder.position > 0 ? finder.position - 1 : 0;
        const auto [line, column] = LineColumn(text, offset);
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
                std::to_string(offset) + "): " + finder.reason;
        return false;
    }
}

std::string Json::Dump() const {
    // Replacing bad UTF-8 keeps a dump from throwing on a text that came from outside.
    return value_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Json::DumpPretty(int indent) const {
    // The library takes a negative indent as a request for compact output. Raising it to 0 keeps
    // the line breaks, just without indentation.
    return value_.dump(indent < 0 ? 0 : indent, ' ', false,
                       nlohmann::ordered_json::error_handler_t::replace);
}

std::size_t Json::Size() const {
    // The library gives size 1 for a number, string or boolean, hence the kind test.
    return value_.is_array() || value_.is_object() ? value_.size() : 0;
}

// Shared by the keyed reads. The pointer leads into this value's own tree and may dangle once the
// value is changed, so callers copy from it at once. The lookup is a linear search, since
// ordered_json keeps its members in a vector.
const Json::Value* Json::Find(std::string_view key) const {
    if (!value_.is_object()) return nullptr;
    const auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
}

bool Json::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}

// A member that is present but null looks the same as an absent one here; Contains tells them
// apart.
Json Json::Get(std::string_view key) const {
    const Value* v = Find(key);
    return v ? Json(*v) : Json();
}

Json Json::At(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) throw std::out_of_range("Json: no member \"" + std::string(key) + "\"");
    return Json(*v);
}

Json Json::At(std::size_t index) const {
    // The kind is tested first because Size-like calls on a scalar would let index 0 through.
    if (!value_.is_array() || index >= value_.size()) {
        throw std::out_of_range("Json: no element " + std::to_string(index));
    }
    return Json(value_[index]);
}

// Both 3000000000 and 3.0 give the default: the first does not fit an int, the second is stored as
// a float.
int Json::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    return v && FitsInt(*v) ? static_cast<int>(v->get<std::int64_t>()) : def;
}

std::int64_t Json::GetInt64(std::string_view key, std::int64_t def) const {
    const Value* v = Find(key);
    return v && FitsInt64(*v) ? v->get<std::int64_t>() : def;
}

// Integers are accepted too; beyond 2^53 they may be rounded.
double Json::GetDouble(std::string_view key, double def) const {
    const Value* v = Find(key);
    return v && v->is_number() ? v->get<double>() : def;
}

float Json::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    return v && v->is_number() ? static_cast<float>(v->get<double>()) : def;
}

bool Json::GetBool(std::string_view key, bool def) const {
    const Value* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

std::string Json::GetString(std::string_view key, std::string def) const {
    const Value* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

int Json::ToInt() const {
    // The check has to come before the read, as the library's own conversion would narrow
    // silently.
    if (!FitsInt(value_)) WrongKind("an int", value_);
    return static_cast<int>(value_.get<std::int64_t>());
}

std::int64_t Json::ToInt64() const {
    if (!FitsInt64(value_)) WrongKind("a 64-bit integer", value_);
    return value_.get<std::int64_t>();
}

double Json::ToDouble() const {
    if (!value_.is_number()) WrongKind("a number", value_);
    return value_.get<double>();
}

bool Json::ToBool() const {
    if (!value_.is_boolean()) WrongKind("a boolean", value_);
    return value_.get<bool>();
}

std::string Json::ToString() const {
    if (!value_.is_string()) WrongKind("a string", value_);
    return value_.get<std::string>();
}

// `value` is a separate copy, so a value can be set as a member of itself. Returns this object, so
// calls can be chained.
Json& Json::Set(std::string_view key, Json value) {
    if (value_.is_null()) value_ = Value::object();
    if (!value_.is_object()) WrongKind("an object", value_);
    // An existing key is overwritten in its old place; a new one goes to the end.
    value_[std::string(key)] = std::move(value.value_);
    return *this;
}

Json& Json::Push(Json value) {
    // Only null is promoted. An empty object stays an object and is refused on the next line.
    if (value_.is_null()) value_ = Value::array();
    if (!value_.is_array()) WrongKind("an array", value_);
    value_.push_back(std::move(value.value_));
    return *this;
}

bool Json::Erase(std::string_view key) {
    // The library throws when asked to erase a key from another kind; here that counts as nothing
    // removed.
    if (!value_.is_object()) return false;
    return value_.erase(std::string(key)) > 0;
}

// The elements are deep copies, so changing one does not change this array.
std::vector<Json> Json::Elements() const {
    std::vector<Json> out;
    if (!value_.is_array()) return out;
    out.reserve(value_.size());
    for (const auto& v : value_) out.push_back(Json(v));
    return out;
}

std::vector<std::pair<std::string, Json>> Json::Members() const {
    std::vector<std::pair<std::string, Json>> out;
    if (!value_.is_object()) return out;
    out.reserve(value_.size());
    for (const auto& [k, v] : value_.items()) out.emplace_back(k, Json(v));
    return out;
}

// Copies the names alone, which is cheaper than Members when the values are not needed.
std::vector<std::string> Json::Keys() const {
    std::vector<std::string> out;
    if (!value_.is_object()) return out;
    out.reserve(value_.size());
    for (const auto& [k, v] : value_.items()) out.push_back(k);
    return out;
}
