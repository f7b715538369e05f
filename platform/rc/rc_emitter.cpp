// The C++ form of compiled dialog templates.
#include "platform/rc/rc_emitter.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace pellam::rc {

namespace {

bool isIdentifier(std::string_view name)
{
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

std::vector<std::string_view> splitQualified(std::string_view name)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t sep = name.find("::", start);
        parts.push_back(name.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
        if (sep == std::string_view::npos) return parts;
        start = sep + 2;
    }
}

std::string hex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08Xu", value);
    return buffer;
}

std::string makeEscaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '$') out += '$';  // "$$" is a dollar sign
        else if (c == ' ' || c == '#') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

bool isValidFunctionName(std::string_view name)
{
    for (std::string_view part : splitQualified(name))
        if (!isIdentifier(part)) return false;
    return true;
}

std::string cppStringLiteral(std::string_view text)
{
    std::string out = "\"";
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '?': out += "\\?"; break;  // never part of a trigraph
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {  // three octal digits: an escape that cannot run into the next character
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\%03o", c);
                out += buffer;
            }
        }
    }
    return out + "\"";
}

std::string emitSource(const Script& script, const EmitOptions& options)
{
    std::ostringstream out;
    out << "// Dialog templates compiled by pellam-rc from " << options.scriptName << ". Do not edit.\n"
        << "#include \"platform/kernel/resource_registry.h\"\n\n"
        << "namespace {\n\n"
        << "using pellam::platform::DialogItemTemplate;\n"
        << "using pellam::platform::DialogTemplate;\n"
        << "using pellam::platform::ResourceTable;\n\n";
    for (size_t d = 0; d < script.dialogs.size(); ++d) {
        const DialogSpec& dialog = script.dialogs[d];
        if (dialog.controls.empty()) continue;
        out << "// " << cppStringLiteral(dialog.name) << "\n"
            << "const DialogItemTemplate kItems" << d << "[] = {\n";
        for (const ControlSpec& c : dialog.controls) {
            out << "    {" << cppStringLiteral(c.text) << ", " << c.id << ", " << cppStringLiteral(c.className) << ", "
                << hex(c.style) << ", " << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << "},\n";
        }
        out << "};\n\n";
    }
    if (script.dialogs.empty()) {
        out << "const ResourceTable kTable = {nullptr, 0};\n\n";
    } else {
        out << "const DialogTemplate kDialogs[] = {\n";
        for (size_t d = 0; d < script.dialogs.size(); ++d) {
            const DialogSpec& g = script.dialogs[d];
            std::string items = g.controls.empty() ? "nullptr" : "kItems" + std::to_string(d);
            out << "    {" << cppStringLiteral(g.name) << ", " << hex(g.style) << ", " << g.x << ", " << g.y << ", "
                << g.cx << ", " << g.cy << ", " << cppStringLiteral(g.caption) << ", " << cppStringLiteral(g.fontName)
                << ", " << g.fontSize << ", " << items << ", " << g.controls.size() << ", "
                << cppStringLiteral(g.file) << ", " << g.line << "},\n";
        }
        out << "};\n\n"
            << "const ResourceTable kTable = {kDialogs, " << script.dialogs.size() << "};\n\n";
    }
    out << "const char kModule[] = " << cppStringLiteral(options.module) << ";\n\n";
    if (options.autoRegister) {
        out << "// Registers the templates while the program or library that holds them is loaded.\n"
            << "struct AutoRegistration {\n"
            << "    AutoRegistration() { pellam::platform::registerResources(kModule, &kTable); }\n"
            << "    ~AutoRegistration() { pellam::platform::unregisterResources(kModule); }\n"
            << "    AutoRegistration(const AutoRegistration&) = delete;\n"
            << "    AutoRegistration& operator=(const AutoRegistration&) = delete;\n"
            << "};\n"
            << "const AutoRegistration autoRegistration;\n\n";
    }
    out << "}  // namespace\n\n";
    std::vector<std::string_view> parts = splitQualified(options.function);
    std::string_view function = parts.back();
    parts.pop_back();
    std::string scope;
    for (std::string_view part : parts) scope += (scope.empty() ? "" : "::") + std::string(part);
    if (!scope.empty()) out << "namespace " << scope << " {\n\n";
    out << "// Registers the templates under " << cppStringLiteral(options.module) << "; a second call replaces the first.\n"
        << "void " << function << "();\n"
        << "void " << function << "() { pellam::platform::registerResources(kModule, &kTable); }\n";
    if (!scope.empty()) out << "\n}  // namespace " << scope << "\n";
    return out.str();
}

std::string dependencyLine(const std::string& target, const Script& script)
{
    std::string line = makeEscaped(target) + ":";
    for (const std::string& dependency : script.dependencies) line += " " + makeEscaped(dependency);
    return line + "\n";
}

}  // namespace pellam::rc
