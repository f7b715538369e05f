// pellam-rc: compiles a resource script into a C++ source file of dialog templates.
//   pellam-rc --module NAME --function FN [--auto-register] [-I DIR]... [--depfile FILE] -o OUT SCRIPT
// Errors in the script are reported as "file:line: message" with exit code 1; usage errors exit 2.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/rc/rc_emitter.h"
#include "platform/rc/rc_parser.h"
#include "platform/rc/rc_source.h"

namespace {

struct Arguments {
    std::string script;
    std::string output;
    std::string depfile;
    std::string module;
    std::string function;
    bool autoRegister = false;
    std::vector<std::string> includeDirs;
};

const char kUsage[] =
    "usage: pellam-rc --module NAME --function FN [--auto-register] [-I DIR]... [--depfile FILE] -o OUT SCRIPT\n";

int usage(const std::string& message)
{
    std::cerr << "pellam-rc: " << message << "\n" << kUsage;
    return 2;
}

// Writes through a temporary file, so that a failed run never leaves a half-written output.
bool writeFile(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.close();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "-o" || arg == "--output") ok = value(args.output);
        else if (arg == "--depfile") ok = value(args.depfile);
        else if (arg == "--module") ok = value(args.module);
        else if (arg == "--function") ok = value(args.function);
        else if (arg == "--auto-register") args.autoRegister = true;
        else if (arg == "-I" || arg == "--include") {
            std::string dir;
            ok = value(dir);
            args.includeDirs.push_back(dir);
        } else if (arg.size() > 2 && arg.compare(0, 2, "-I") == 0) args.includeDirs.push_back(arg.substr(2));
        else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (!arg.empty() && arg[0] == '-') return usage("unknown option '" + arg + "'");
        else if (args.script.empty()) args.script = arg;
        else return usage("more than one script given");
        if (!ok) return usage("option '" + arg + "' needs a value");
    }
    if (args.script.empty()) return usage("no script given");
    if (args.output.empty()) return usage("no output file given (-o)");
    if (args.module.empty()) return usage("no module name given (--module)");
    if (!pellam::rc::isValidFunctionName(args.function)) return usage("--function needs a C++ name, such as registerResources");

    std::optional<std::string> text = pellam::rc::FileSourceProvider::readFile(args.script);
    if (!text) {
        std::cerr << args.script << ":0: cannot read the script\n";
        return 1;
    }
    pellam::rc::FileSourceProvider includes(args.includeDirs);
    pellam::rc::ParseResult result = pellam::rc::parseScript({args.script, std::move(*text)}, includes);
    if (!result.ok) {
        std::cerr << result.diagnostic.format() << "\n";
        return 1;
    }
    pellam::rc::EmitOptions options{args.module, args.function, args.autoRegister, args.script};
    if (!writeFile(args.output, pellam::rc::emitSource(result.script, options))) {
        std::cerr << "pellam-rc: cannot write '" << args.output << "'\n";
        return 1;
    }
    if (!args.depfile.empty() && !writeFile(args.depfile, pellam::rc::dependencyLine(args.output, result.script))) {
        std::cerr << "pellam-rc: cannot write '" << args.depfile << "'\n";
        return 1;
    }
    return 0;
}
