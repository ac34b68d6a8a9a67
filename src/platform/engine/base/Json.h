// Json: a JSON value with the few operations the game needs (parse without throwing, dump,
// typed reads with defaults, building). The JSON library stays behind this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A JSON value with value semantics: copying copies the whole tree. Object members keep the
// order in which they were parsed or set, so a file read and written again keeps its layout.
//
// Reads come in two kinds:
//  - GetInt / GetString / ... (key, default): absent key or another type gives the default; for
//    outside input, where the caller checks what it needs.
//  - ToInt / ToString / ... () and At(...): the value must be of that kind or present; otherwise
//    std::invalid_argument / std::out_of_range, since the caller's code is wrong.
class Json {
  public:
    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool v) : value_(v) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Json(T v) : value_(v) {}
    template <class T>
    requires std::is_floating_point_v<T> Json(T v) : value_(static_cast<double>(v)) {}
    Json(const char* v) : value_(v) {}
    Json(std::string_view v) : value_(std::string(v)) {}
    Json(const std::string& v) : value_(v) {}
    Json(std::string&& v) : value_(std::move(v)) {}

    static Json Object();
    static Json Array();

    // Arrays and objects nested deeper than this are refused by Parse: copying and writing a
    // value recurse once per level, and outside input must not be able to exhaust the stack.
    static constexpr std::size_t kMaxDepth = 512;

    // Parses a whole text. On bad input (including nesting beyond kMaxDepth) returns false,
    // leaves `out` untouched and sets `error` to a message with the line, column and byte offset
    // of the fault. Never throws on input.
    static bool Parse(std::string_view text, Json& out, std::string& error);

    std::string Dump() const;                      // compact, no spaces
    std::string DumpPretty(int indent = 2) const;  // multi-line

    bool IsNull() const { return value_.is_null(); }
    bool IsObject() const { return value_.is_object(); }
    bool IsArray() const { return value_.is_array(); }
    bool IsString() const { return value_.is_string(); }
    bool IsBool() const { return value_.is_boolean(); }
    bool IsNumber() const { return value_.is_number(); }
    // A number written without fraction or exponent.
    bool IsInteger() const { return value_.is_number_integer() || value_.is_number_unsigned(); }

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t Size() const;
    bool Contains(std::string_view key) const;

    // Member by key: a copy, or null when absent or when this is not an object.
    Json Get(std::string_view key) const;
    // Member by key / element by index; throws std::out_of_range when absent.
    Json At(std::string_view key) const;
    Json At(std::size_t index) const;

    // Typed member reads with defaults. An integer must fit the result type; a float accepts
    // any number.
    int GetInt(std::string_view key, int def) const;
    std::int64_t GetInt64(std::string_view key, std::int64_t def) const;
    double GetDouble(std::string_view key, double def) const;
    float GetFloat(std::string_view key, float def) const;
    bool GetBool(std::string_view key, bool def) const;
    std::string GetString(std::string_view key, std::string def) const;

    // Typed reads of this value; throw std::invalid_argument on another kind (or an integer
    // that does not fit).
    int ToInt() const;
    std::int64_t ToInt64() const;
    double ToDouble() const;
    float ToFloat() const { return static_cast<float>(ToDouble()); }
    bool ToBool() const;
    std::string ToString() const;

    // Building. Set turns a null into an object and Push turns a null into an array; on any
    // other kind they throw std::invalid_argument.
    Json& Set(std::string_view key, Json value);
    Json& Push(Json value);
    // Removes a member; false when absent (or not an object).
    bool Erase(std::string_view key);

    // Iteration: copies of the elements of an array / of the members of an object in order;
    // empty for other kinds.
    std::vector<Json> Elements() const;
    std::vector<std::pair<std::string, Json>> Members() const;
    std::vector<std::string> Keys() const;

    friend bool operator==(const Json& a, const Json& b) { return a.value_ == b.value_; }

  private:
    using Value = nlohmann::ordered_json;
    explicit Json(Value v) : value_(std::move(v)) {}
    const Value* Find(std::string_view key) const;

    Value value_;
};
