// The subcommands of the pellam host: call, exports and batch.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace pellam::host {

// Exit codes of the host.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;  // the library cannot be loaded or lacks the export
constexpr int ExitUsage = 2;    // bad command line, unknown export, arguments that do not fit

// call NAME ARG...: one call in a freshly loaded library.
int runCall(const std::vector<std::string>& nameAndArgs, bool json, std::ostream& out, std::ostream& err);

// exports: the signature table, one export a line.
int runExports(bool json, std::ostream& out);

// The longest batch line: a longer one gets {"error": ...} and the next line is read.
constexpr std::size_t kMaxBatchLine = std::size_t{64} << 20;

// batch: one JSON array a line from in, one JSON result object a line to out.
int runBatch(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace pellam::host
