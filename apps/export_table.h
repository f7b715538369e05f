// The signature table of libpellam.so's exports: name, result and parameter types, parameter names,
// a one-line summary and a type-safe invoker. Every host binds exports through this one table.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "apps/invoker.h"
#include "apps/value.h"

namespace pellam::host {

struct ParamInfo {
    const char* name;
    ParamType type;
};

struct ExportEntry {
    const char* name;
    const char* summary;
    ResultType result;
    std::vector<ParamInfo> params;
    InvokeFunction invoke;  // calls the export at an address with converted arguments

    // "PLSTRINGSEARCH(text text, text search, int16* position) -> text"
    std::string signature() const;
};

// The parameter and result types of a C++ function type.
template <typename Sig>
struct SignatureOf;
template <typename R, typename... A>
struct SignatureOf<R(A...)> {
    static constexpr std::size_t arity = sizeof...(A);
    static constexpr std::array<ParamType, sizeof...(A)> params{ParamTraits<A>::type...};
    static constexpr ResultType result = ResultTraits<R>::type;
};

// Builds a table entry from the export's C++ function type; the parameter names must match its arity.
template <typename Sig, typename... Names>
ExportEntry entry(const char* name, const char* summary, Names... paramNames) {
    using S = SignatureOf<Sig>;
    static_assert(sizeof...(Names) == S::arity, "one name per parameter");
    const char* names[] = {paramNames..., nullptr};
    ExportEntry e{name, summary, S::result, {}, &Invoker<Sig>::invoke};
    for (std::size_t i = 0; i < S::arity; ++i)
        e.params.push_back({names[i], S::params[i]});
    return e;
}

// Every export the hosts know, in a stable order.
std::span<const ExportEntry> exportTable();

// The entry of an export by its exact (upper-case) name, or null.
const ExportEntry* findExport(const std::string& name);

}  // namespace pellam::host
