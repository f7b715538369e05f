// Argument conversion by parameter type, with range checks, and result formatting.
#include "apps/arguments.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace pellam::host {

namespace {

std::string argumentLabel(const ExportEntry& e, size_t index) {
    return "argument " + std::to_string(index + 1) + " (" + e.params[index].name + ", " +
           typeName(e.params[index].type) + ") of " + e.name;
}

std::string countProblem(const ExportEntry& e, size_t given) {
    std::string names;
    for (size_t i = 0; i < e.params.size(); ++i)
        names += (i ? ", " : "") + std::string(e.params[i].name);
    std::string s = std::string(e.name) + " takes " + std::to_string(e.params.size()) +
                    (e.params.size() == 1 ? " argument" : " arguments");
    if (!e.params.empty())
        s += " (" + names + ")";
    return s + ", got " + std::to_string(given);
}

// The values an integer parameter takes, and how an error names them.
struct IntegerRange {
    int64_t lowest;
    int64_t highest;
    const char* text;
};

IntegerRange rangeOf(ParamType t) {
    switch (t) {
    case ParamType::Int16:
    case ParamType::Int16Ref: return {INT16_MIN, INT16_MAX, "the 16-bit range -32768..32767"};
    case ParamType::UInt16: return {0, UINT16_MAX, "the unsigned 16-bit range 0..65535"};
    default: return {INT32_MIN, INT32_MAX, "the 32-bit range -2147483648..2147483647"};
    }
}

std::string rangeText(ParamType t) { return rangeOf(t).text; }

// An integer of the parameter's width, from an int64 already parsed.
bool fitInteger(int64_t n, ParamType t, Value& out, std::string& problem, const std::string& shown) {
    IntegerRange range = rangeOf(t);
    if (n < range.lowest || n > range.highest) {
        problem = shown + " is out of " + range.text;
        return false;
    }
    if (t == ParamType::UInt16)
        out = static_cast<uint16_t>(n);
    else if (t == ParamType::Int16 || t == ParamType::Int16Ref)
        out = static_cast<int16_t>(n);
    else
        out = static_cast<int32_t>(n);
    return true;
}

bool integerFromText(const std::string& text, ParamType t, Value& out, std::string& problem) {
    std::string shown = "'" + text + "'";
    size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    bool digitsOnly = start < text.size();
    for (size_t i = start; i < text.size(); ++i)
        digitsOnly = digitsOnly && text[i] >= '0' && text[i] <= '9';
    if (!digitsOnly) {
        problem = shown + " is not a decimal integer";
        return false;
    }
    int64_t n = 0;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), n);
    if (ec == std::errc::result_out_of_range) {
        problem = shown + " is out of " + rangeText(t);
        return false;
    }
    return fitInteger(n, t, out, problem, shown);
}

bool doubleFromText(const std::string& text, Value& out, std::string& problem) {
    std::string shown = "'" + text + "'";
    char* end = nullptr;
    double d = text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ? 0 : std::strtod(text.c_str(), &end);
    if (end == nullptr || end == text.c_str() || *end != '\0') {
        problem = shown + " is not a number";
        return false;
    }
    if (!std::isfinite(d)) {
        problem = shown + " is not a finite double";
        return false;
    }
    out = d;
    return true;
}

bool valueFromText(const std::string& text, ParamType t, Value& out, std::string& problem) {
    if (t == ParamType::Text) {
        out = text;
        return true;
    }
    if (t == ParamType::Double)
        return doubleFromText(text, out, problem);
    return integerFromText(text, t, out, problem);
}

bool valueFromJson(const JsonValue& j, ParamType t, Value& out, std::string& problem) {
    using K = JsonValue::Kind;
    if (j.kind == K::Null && (t == ParamType::Text || isReference(t))) {
        out = std::monostate();  // passed as a null pointer
        return true;
    }
    if (t == ParamType::Text) {
        if (j.kind != K::String) {
            problem = std::string("expected a text, got ") + j.kindName();
            return false;
        }
        if (j.text.find('\0') != std::string::npos) {
            problem = "the text contains a zero byte, which would end it";
            return false;
        }
        out = j.text;
        return true;
    }
    if (j.kind != K::Number) {
        problem = std::string("expected ") + (t == ParamType::Double ? "a number" : "an integer") + ", got " +
                  j.kindName();
        return false;
    }
    if (t == ParamType::Double) {
        if (!std::isfinite(j.number)) {
            problem = j.text + " is out of the double range";
            return false;
        }
        out = j.number;
        return true;
    }
    if (!j.isInteger) {
        bool integralSyntax = j.text.find_first_of(".eE") == std::string::npos;
        problem = j.text + (integralSyntax ? " is out of " + rangeText(t) : " is not an integer");
        return false;
    }
    return fitInteger(j.integer, t, out, problem, j.text);
}

template <typename Source, typename Convert>
bool convertAll(const ExportEntry& e, std::span<const Source> sources, std::vector<Value>& args, std::string& error,
                Convert convert) {
    if (sources.size() != e.params.size()) {
        error = countProblem(e, sources.size());
        return false;
    }
    args.assign(sources.size(), Value());
    for (size_t i = 0; i < sources.size(); ++i) {
        std::string problem;
        if (!convert(sources[i], e.params[i].type, args[i], problem)) {
            error = argumentLabel(e, i) + ": " + problem;
            return false;
        }
    }
    return true;
}

}  // namespace

bool argumentsFromTexts(const ExportEntry& e, std::span<const std::string> texts, std::vector<Value>& args,
                        std::string& error) {
    return convertAll(e, texts, args, error, valueFromText);
}

bool argumentsFromJson(const ExportEntry& e, std::span<const JsonValue> values, std::vector<Value>& args,
                       std::string& error) {
    return convertAll(e, values, args, error, valueFromJson);
}

std::string plainText(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        return *s;
    std::string out;
    if (!std::holds_alternative<std::monostate>(v))
        appendJsonValue(out, v);
    return out;
}

void appendJsonValue(std::string& out, const Value& v) {
    if (auto* s = std::get_if<std::string>(&v))
        appendJsonString(out, *s);
    else if (auto* i = std::get_if<int16_t>(&v))
        appendJsonNumber(out, int64_t(*i));
    else if (auto* u = std::get_if<uint16_t>(&v))
        appendJsonNumber(out, int64_t(*u));
    else if (auto* l = std::get_if<int32_t>(&v))
        appendJsonNumber(out, int64_t(*l));
    else if (auto* d = std::get_if<double>(&v))
        appendJsonNumber(out, *d);
    else
        out += "null";
}

std::string resultObject(const ExportEntry& e, const Value& result, const std::vector<Value>& args) {
    std::string out = "{\"result\": ";
    appendJsonValue(out, result);
    out += ", \"out\": [";
    bool first = true;
    for (size_t i = 0; i < e.params.size() && i < args.size(); ++i) {
        if (!isReference(e.params[i].type))
            continue;
        if (!first)
            out += ", ";
        first = false;
        appendJsonValue(out, args[i]);
    }
    out += "]}";
    return out;
}

std::string errorObject(const std::string& message) {
    std::string out = "{\"error\": ";
    appendJsonString(out, message);
    out += "}";
    return out;
}

}  // namespace pellam::host
