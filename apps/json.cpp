// JSON parsing with a nesting limit, and byte-exact string output.
#include "apps/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pellam::host {

const char* JsonValue::kindName() const {
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a text";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
    }
    return "?";
}

namespace {

constexpr int MaxDepth = 64;

class Parser {
public:
    Parser(std::string_view in, std::size_t maxValues) : in_(in), valuesLeft_(maxValues) {}

    std::optional<JsonValue> parseDocument(std::string& error) {
        JsonValue v;
        skipSpace();
        bool ok = parseValue(v, 0);
        if (ok) {
            skipSpace();
            ok = atEnd() || fail("unexpected text after the value");
        }
        if (!ok) {
            error = error_ + " at column " + std::to_string(errorPos_ + 1);
            return std::nullopt;
        }
        return v;
    }

private:
    std::string_view in_;
    std::size_t valuesLeft_;
    size_t pos_ = 0;
    std::string error_;
    size_t errorPos_ = 0;

    bool fail(const char* message) {
        if (error_.empty()) {
            error_ = message;
            errorPos_ = pos_;
        }
        return false;
    }
    bool atEnd() const { return pos_ >= in_.size(); }
    char peek() const { return atEnd() ? '\0' : in_[pos_]; }
    void skipSpace() {
        while (!atEnd() && (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\n' || in_[pos_] == '\r'))
            ++pos_;
    }
    bool literal(std::string_view word) {
        if (in_.substr(pos_, word.size()) != word)
            return fail("invalid value");
        pos_ += word.size();
        return true;
    }

    bool parseValue(JsonValue& v, int depth) {
        if (atEnd())
            return fail("unexpected end of input");
        if ((peek() == '[' || peek() == '{') && depth >= MaxDepth)
            return fail("nesting too deep");
        if (valuesLeft_ == 0)
            return fail("too many values");
        --valuesLeft_;
        switch (peek()) {
        case 'n': v.kind = JsonValue::Kind::Null; return literal("null");
        case 't': v.kind = JsonValue::Kind::Bool; v.boolean = true; return literal("true");
        case 'f': v.kind = JsonValue::Kind::Bool; v.boolean = false; return literal("false");
        case '"': v.kind = JsonValue::Kind::String; return parseString(v.text);
        case '[': return parseArray(v, depth);
        case '{': return parseObject(v, depth);
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                return parseNumber(v);
            return fail("invalid value");
        }
    }

    bool parseArray(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::Array;
        ++pos_;
        skipSpace();
        if (peek() == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            JsonValue item;
            skipSpace();
            if (!parseValue(item, depth + 1))
                return false;
            v.items.push_back(std::move(item));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    bool parseObject(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::Object;
        ++pos_;
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (peek() != '"')
                return fail("expected a member name");
            std::string key;
            if (!parseString(key))
                return false;
            skipSpace();
            if (peek() != ':')
                return fail("expected ':'");
            ++pos_;
            skipSpace();
            JsonValue member;
            if (!parseValue(member, depth + 1))
                return false;
            v.members.push_back(JsonMember{std::move(key), std::move(member)});
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool parseNumber(JsonValue& v) {
        size_t start = pos_;
        bool integral = true;
        if (peek() == '-')
            ++pos_;
        if (peek() == '0') {
            ++pos_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++pos_;
        } else {
            return fail("invalid number");
        }
        if (peek() == '.') {
            integral = false;
            ++pos_;
            if (!(peek() >= '0' && peek() <= '9'))
                return fail("invalid number");
            while (peek() >= '0' && peek() <= '9')
                ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            integral = false;
            ++pos_;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (!(peek() >= '0' && peek() <= '9'))
                return fail("invalid number");
            while (peek() >= '0' && peek() <= '9')
                ++pos_;
        }
        std::string_view digits = in_.substr(start, pos_ - start);
        v.kind = JsonValue::Kind::Number;
        v.text = std::string(digits);
        v.number = std::strtod(std::string(digits).c_str(), nullptr);
        if (integral) {
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v.integer);
            v.isInteger = ec == std::errc() && end == digits.data() + digits.size();
        }
        return true;
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool readHex4(unsigned& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            int h = atEnd() ? -1 : hexValue(in_[pos_]);
            if (h < 0)
                return fail("invalid \\u escape");
            value = value * 16 + unsigned(h);
            ++pos_;
        }
        return true;
    }

    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
        }
        out += char(0x80 | (cp & 0x3F));
    }

    bool parseString(std::string& out) {
        ++pos_;  // opening quote
        for (;;) {
            if (atEnd())
                return fail("unterminated text");
            unsigned char c = static_cast<unsigned char>(in_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20)
                return fail("control character in text");
            if (c != '\\') {
                out += char(c);
                ++pos_;
                continue;
            }
            ++pos_;
            if (atEnd())
                return fail("unterminated text");
            char e = in_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                size_t escapeStart = pos_ - 2;
                auto unpaired = [&] {
                    pos_ = escapeStart;
                    return fail("unpaired surrogate in \\u escape");
                };
                unsigned cp;
                if (!readHex4(cp))
                    return false;
                if (cp <= 0xFF) {
                    out += char(cp);  // a byte of the 8-bit text, exactly
                } else if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low;
                    if (in_.substr(pos_, 2) != "\\u")
                        return unpaired();
                    pos_ += 2;
                    if (!readHex4(low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return unpaired();
                    appendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return unpaired();
                } else {
                    appendUtf8(out, cp);
                }
                break;
            }
            default:
                --pos_;
                return fail("invalid escape in text");
            }
        }
    }
};

// Length of the valid UTF-8 sequence starting at s[i] (2 to 4), or 0 when it is not one.
size_t utf8SequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n;
    unsigned cp;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void appendEscapedByte(std::string& out, unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
    out += buf;
}

}  // namespace

std::optional<JsonValue> parseJson(std::string_view input, std::string& error, std::size_t maxValues) {
    return Parser(input, maxValues).parseDocument(error);
}

void appendJsonString(std::string& out, std::string_view bytes) {
    out += '"';
    for (size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x80) {
            if (size_t n = utf8SequenceLength(bytes, i)) {
                out.append(bytes.substr(i, n));
                i += n;
            } else {
                appendEscapedByte(out, c);
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20 || c == 0x7F)
                appendEscapedByte(out, c);
            else
                out += char(c);
        }
        ++i;
    }
    out += '"';
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, ec == std::errc() ? end : buf);
}

void appendJsonNumber(std::string& out, int64_t value) { out += std::to_string(value); }

}  // namespace pellam::host
