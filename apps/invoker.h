// Type-safe calls of an export through its address: one invoker is generated per C++ function type
// from the signature table, so arguments are passed exactly as the export declares them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "apps/value.h"

namespace pellam::host {

// How one C parameter type is described and how it is taken from a Value.
template <typename T>
struct ParamTraits;

template <>
struct ParamTraits<int16_t> {
    static constexpr ParamType type = ParamType::Int16;
    static int16_t get(Value& v) { return std::get<int16_t>(v); }
};
// Window handles, message numbers, wParams and LIBMAIN's values: unsigned 16-bit, 0 to 65535.
template <>
struct ParamTraits<uint16_t> {
    static constexpr ParamType type = ParamType::UInt16;
    static uint16_t get(Value& v) { return std::get<uint16_t>(v); }
};
// A message's lParam is pointer-wide here; from the command line it takes a 32-bit value.
template <>
struct ParamTraits<intptr_t> {
    static constexpr ParamType type = ParamType::Int32;
    static intptr_t get(Value& v) { return static_cast<intptr_t>(std::get<int32_t>(v)); }
};
template <>
struct ParamTraits<int32_t> {
    static constexpr ParamType type = ParamType::Int32;
    static int32_t get(Value& v) { return std::get<int32_t>(v); }
};
template <>
struct ParamTraits<double> {
    static constexpr ParamType type = ParamType::Double;
    static double get(Value& v) { return std::get<double>(v); }
};
template <>
struct ParamTraits<const char*> {
    static constexpr ParamType type = ParamType::Text;
    static const char* get(Value& v) {
        auto* s = std::get_if<std::string>(&v);
        return s ? s->c_str() : nullptr;
    }
};
// An out-parameter points into the Value itself, so the export's write lands there.
template <>
struct ParamTraits<int16_t*> {
    static constexpr ParamType type = ParamType::Int16Ref;
    static int16_t* get(Value& v) { return std::get_if<int16_t>(&v); }
};
template <>
struct ParamTraits<int32_t*> {
    static constexpr ParamType type = ParamType::Int32Ref;
    static int32_t* get(Value& v) { return std::get_if<int32_t>(&v); }
};

// How one C result type is described and turned into a Value.
template <typename R>
struct ResultTraits;

template <>
struct ResultTraits<void> {
    static constexpr ResultType type = ResultType::None;
};
template <>
struct ResultTraits<int16_t> {
    static constexpr ResultType type = ResultType::Int16;
    static Value wrap(int16_t r) { return r; }
};
template <>
struct ResultTraits<int32_t> {
    static constexpr ResultType type = ResultType::Int32;
    static Value wrap(int32_t r) { return r; }
};
template <>
struct ResultTraits<double> {
    static constexpr ResultType type = ResultType::Double;
    static Value wrap(double r) { return r; }
};
template <>
struct ResultTraits<const char*> {
    static constexpr ResultType type = ResultType::Text;
    // The text is copied at once: it lives in a library buffer that the next call overwrites.
    static Value wrap(const char* r) { return r ? Value(std::string(r)) : Value(); }
};

// True when the Value holds what a parameter of this type needs (none is allowed for a text or an
// out-parameter: it is passed as a null pointer).
bool valueFits(const Value& value, ParamType type);

using InvokeFunction = Value (*)(void* address, std::vector<Value>& args);

template <typename Sig>
struct Invoker;

template <typename R, typename... A>
struct Invoker<R(A...)> {
    using FunctionPointer = R (*)(A...);
    static constexpr std::size_t arity = sizeof...(A);

    static Value invoke(void* address, std::vector<Value>& args) {
        if (args.size() != arity)
            throw std::invalid_argument("wrong number of arguments");
        checkTypes(args, std::index_sequence_for<A...>{});
        auto function = reinterpret_cast<FunctionPointer>(address);
        return callWith(function, args, std::index_sequence_for<A...>{});
    }

private:
    template <std::size_t... I>
    static void checkTypes(const std::vector<Value>& args, std::index_sequence<I...>) {
        (requireFit(args[I], ParamTraits<A>::type), ...);
    }
    static void requireFit(const Value& v, ParamType type) {
        if (!valueFits(v, type))
            throw std::invalid_argument(std::string("argument is not a ") + typeName(type));
    }
    template <std::size_t... I>
    static Value callWith(FunctionPointer function, std::vector<Value>& args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            function(ParamTraits<A>::get(args[I])...);
            return Value();
        } else {
            return ResultTraits<R>::wrap(function(ParamTraits<A>::get(args[I])...));
        }
    }
};

}  // namespace pellam::host
