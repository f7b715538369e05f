// Names of the boundary types, as shown in signatures and error messages.
#include "apps/value.h"

#include "apps/invoker.h"

namespace pellam::host {

const char* typeName(ParamType type) {
    switch (type) {
    case ParamType::Int16: return "int16";
    case ParamType::UInt16: return "uint16";
    case ParamType::Int32: return "int32";
    case ParamType::Double: return "double";
    case ParamType::Text: return "text";
    case ParamType::Int16Ref: return "int16*";
    case ParamType::Int32Ref: return "int32*";
    }
    return "?";
}

const char* typeName(ResultType type) {
    switch (type) {
    case ResultType::None: return "none";
    case ResultType::Int16: return "int16";
    case ResultType::Int32: return "int32";
    case ResultType::Double: return "double";
    case ResultType::Text: return "text";
    }
    return "?";
}

bool valueFits(const Value& value, ParamType type) {
    switch (type) {
    case ParamType::Int16: return std::holds_alternative<int16_t>(value);
    case ParamType::UInt16: return std::holds_alternative<uint16_t>(value);
    case ParamType::Int32: return std::holds_alternative<int32_t>(value);
    case ParamType::Double: return std::holds_alternative<double>(value);
    case ParamType::Text:
        return std::holds_alternative<std::string>(value) || std::holds_alternative<std::monostate>(value);
    case ParamType::Int16Ref:
        return std::holds_alternative<int16_t>(value) || std::holds_alternative<std::monostate>(value);
    case ParamType::Int32Ref:
        return std::holds_alternative<int32_t>(value) || std::holds_alternative<std::monostate>(value);
    }
    return false;
}

}  // namespace pellam::host
