// call, exports and batch: argument checks before loading, one library per run, results as text or JSON.
#include "apps/commands.h"

#include <exception>
#include <istream>
#include <ostream>

#include "apps/arguments.h"
#include "apps/export_table.h"
#include "apps/library_loader.h"

namespace pellam::host {

namespace {

std::string unknownExport(const std::string& name) {
    return "unknown export '" + name + "' (pellam exports lists them)";
}

std::string missingExport(const Library& lib, const char* name) {
    return "the library " + lib.path() + " has no export " + name;
}

// Calls the export; false with an error message when it cannot be bound or the values do not fit.
bool invokeExport(const Library& lib, const ExportEntry& e, std::vector<Value>& args, Value& result,
                  std::string& error) {
    void* address = lib.symbol(e.name);
    if (!address) {
        error = missingExport(lib, e.name);
        return false;
    }
    try {
        result = e.invoke(address, args);
    } catch (const std::exception& ex) {
        error = std::string(e.name) + ": " + ex.what();
        return false;
    }
    return true;
}

// A batch line holds the export's name and its arguments: no export takes more than this.
constexpr std::size_t kMaxBatchValues = 64;

// One batch line into its result or error object. The line is released once it is parsed, so
// that its bytes are not held twice while the arguments are made.
std::string batchLine(const Library& lib, std::string& line) {
    std::string error;
    auto parsed = parseJson(line, error, kMaxBatchValues);
    std::string().swap(line);
    if (!parsed)
        return errorObject("invalid JSON: " + error);
    if (parsed->kind != JsonValue::Kind::Array || parsed->items.empty() ||
        parsed->items[0].kind != JsonValue::Kind::String)
        return errorObject("expected an array of the export's name and then its arguments");
    const std::string& name = parsed->items[0].text;
    const ExportEntry* e = findExport(name);
    if (!e)
        return errorObject(unknownExport(name));
    std::vector<Value> args;
    if (!argumentsFromJson(*e, std::span<const JsonValue>(parsed->items).subspan(1), args, error))
        return errorObject(error);
    Value result;
    if (!invokeExport(lib, *e, args, result, error))
        return errorObject(error);
    return resultObject(*e, result, args);
}

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

enum class LineRead { Line, TooLong, End };

// Reads one line without its "\n". A line longer than kMaxBatchLine is read to its end and
// dropped, so that one line never holds more memory than the limit.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    bool any = false;
    bool tooLong = false;
    char chunk[1 << 16];
    for (;;) {
        in.getline(chunk, sizeof chunk);
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        const bool full = in.fail() && !in.eof() && got == sizeof chunk - 1;
        const bool ended = !in.fail() && !in.eof();  // the "\n" was taken
        if (got > 0) any = true;
        const std::size_t stored = ended ? got - 1 : got;
        if (!tooLong && line.size() + stored > kMaxBatchLine) {
            tooLong = true;
            std::string().swap(line);
        }
        if (!tooLong) line.append(chunk, stored);
        if (full) {
            in.clear();
            continue;
        }
        if (ended || any) break;
        return LineRead::End;
    }
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

}  // namespace

int runCall(const std::vector<std::string>& nameAndArgs, bool json, std::ostream& out, std::ostream& err) {
    if (nameAndArgs.empty()) {
        err << "pellam: call needs the name of an export (pellam --help)\n";
        return ExitUsage;
    }
    const ExportEntry* e = findExport(nameAndArgs[0]);
    if (!e) {
        err << "pellam: " << unknownExport(nameAndArgs[0]) << "\n";
        return ExitUsage;
    }
    std::vector<Value> args;
    std::string error;
    if (!argumentsFromTexts(*e, std::span<const std::string>(nameAndArgs).subspan(1), args, error)) {
        err << "pellam: " << error << "\n";
        return ExitUsage;
    }
    auto lib = Library::load(Library::defaultPath(), error);
    if (!lib) {
        err << "pellam: " << error << "\n";
        return ExitFailure;
    }
    Value result;
    if (!invokeExport(*lib, *e, args, result, error)) {
        err << "pellam: " << error << "\n";
        return ExitFailure;
    }
    if (json) {
        out << resultObject(*e, result, args) << "\n";
    } else {
        out << plainText(result) << "\n";
        for (size_t i = 0; i < args.size(); ++i)
            if (isReference(e->params[i].type))
                out << plainText(args[i]) << "\n";
    }
    out.flush();
    return ExitOk;
}

int runExports(bool json, std::ostream& out) {
    for (const ExportEntry& e : exportTable()) {
        if (!json) {
            out << e.signature() << "  " << e.summary << "\n";
            continue;
        }
        std::string line = "{\"name\": ";
        appendJsonString(line, e.name);
        line += ", \"result\": ";
        appendJsonString(line, typeName(e.result));
        line += ", \"params\": [";
        for (size_t i = 0; i < e.params.size(); ++i) {
            line += i ? ", {\"name\": " : "{\"name\": ";
            appendJsonString(line, e.params[i].name);
            line += ", \"type\": ";
            appendJsonString(line, typeName(e.params[i].type));
            line += "}";
        }
        line += "], \"summary\": ";
        appendJsonString(line, e.summary);
        out << line << "}\n";
    }
    return ExitOk;
}

int runBatch(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string error;
    auto lib = Library::load(Library::defaultPath(), error);
    if (!lib) {
        err << "pellam: " << error << "\n";
        return ExitFailure;
    }
    std::string line;
    for (LineRead read; (read = readLine(in, line)) != LineRead::End;) {
        if (read == LineRead::TooLong) {
            out << errorObject("the line is longer than 64 MB") << "\n";
            out.flush();
            continue;
        }
        if (isBlank(line))
            continue;
        out << batchLine(*lib, line) << "\n";
        out.flush();  // a driver reading the replies line by line sees each at once
    }
    return ExitOk;
}

}  // namespace pellam::host
