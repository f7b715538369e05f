// A small JSON reader and writer for the hosts' line protocols. Texts are byte strings: in input,
// \u0000 to \u00FF stand for the single byte of that value and other escapes become UTF-8; in output,
// valid UTF-8 passes through and every other byte of 0x80 or above is written as \u00XX.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellam::host {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    bool isInteger = false;  // written without fraction or exponent and within int64 range
    int64_t integer = 0;
    std::string text;  // a string's bytes, or a number's source text
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;

    // "null", "a boolean", "a number", "a text", "an array", "an object": for error messages.
    const char* kindName() const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// Parses one complete JSON text (surrounding white space allowed). On failure returns nothing and
// sets error to a message with the byte column. At most maxValues values are read (arrays and
// objects count, and so does every value inside them), which bounds the memory a parse takes
// whatever the input holds.
std::optional<JsonValue> parseJson(std::string_view input, std::string& error, std::size_t maxValues = 1u << 20);

// Appends a JSON string literal of the bytes.
void appendJsonString(std::string& out, std::string_view bytes);
// Appends a number; non-finite doubles become null.
void appendJsonNumber(std::string& out, double value);
void appendJsonNumber(std::string& out, int64_t value);

}  // namespace pellam::host
