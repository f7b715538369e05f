// Values that cross the export boundary in a host: parameter and result types and the value variant.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace pellam::host {

// The C types an export's parameters may have.
enum class ParamType { Int16, UInt16, Int32, Double, Text, Int16Ref, Int32Ref };

// The C types an export's result may have.
enum class ResultType { None, Int16, Int32, Double, Text };

// One argument or result. std::monostate stands for "none": no result, a null text pointer, or a
// null out-parameter pointer. An in/out parameter holds its integer here, and the call updates it.
using Value = std::variant<std::monostate, int16_t, uint16_t, int32_t, double, std::string>;

// Short names used in signatures and messages: "int16", "uint16", "int32", "double", "text", "int16*", ...
const char* typeName(ParamType type);
const char* typeName(ResultType type);

inline bool isReference(ParamType type) {
    return type == ParamType::Int16Ref || type == ParamType::Int32Ref;
}

}  // namespace pellam::host
