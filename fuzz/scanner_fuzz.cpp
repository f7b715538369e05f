// libFuzzer target for the declaration scanner: random method lists and source files in which
// a few control bytes expand into marker lines and the texts the scanner looks for.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assistant/declaration_scanner.h"
#include "assistant/declaration_syntax.h"
#include "strings/pattern.h"

namespace {

const char* const Expansions[] = {
    nullptr,
    "\n;|BeginMethod|#Form1|Uses|\n",
    "\n;|EndMethod|\n",
    "\n;|BeginMethod|#Form1|Type|\n",
    "\n;|BeginMethod|#Box2|uses|\n",
    "Uses ObjectPAL\n",
    "\ttkArrayString = Array[] String\n",
    "\ttkA(x String) Logical\n",
    "tkDlg_Pick(",
};

const char BuiltInList[] =
    "tkA\ntkA(x String) SmallInt\ntkDlg_Pick\ntkDlg_Pick(var items tkArrayString) Logical\n"
    "tkDlg_Flags\ntkDlg_Flags(var f tkDynArrayLogical, var n tkDynArrayString)\ntkNum\ntkNum(n tkArrayLongint) "
    "Number\n";

std::string expand(const uint8_t* data, std::size_t size)
{
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b > 0 && b < sizeof Expansions / sizeof Expansions[0])
            text += Expansions[b];
        else
            text += static_cast<char>(b);
    }
    return text;
}

const std::string& sourcePath()
{
    static const std::string path = "/tmp/pellam-scanner-fuzz-" + std::to_string(getpid()) + ".txt";
    return path;
}

// Every line feed of a finished text stands after a carriage return, and the text fits a Str.
void checkText(const pellam::Str& text)
{
    const char* chars = text.text();
    const std::size_t length = std::strlen(chars);
    if (length != static_cast<std::size_t>(text.length()) || length > static_cast<std::size_t>(pellam::Str::MaxLength))
        std::abort();
    for (std::size_t i = 0; i < length; ++i)
        if (chars[i] == '\n' && (i == 0 || chars[i - 1] != '\r')) std::abort();
}

// The linear finders report what the pattern engine reports for the same patterns.
void checkFinders(const std::string& source)
{
    static pellam::Pattern declaration(pellam::DeclarationPattern);
    static pellam::Pattern identifier(pellam::IdentifierPattern);
    pellam::Str text(source.substr(0, 512).c_str());
    const int length = text.length();
    for (int from = 0; from <= length; from += 1 + length / 8) {
        int16_t expectedLength = 0;
        int found = 0;
        if (text.findPattern(declaration, from, expectedLength) !=
                pellam::findDeclaration(text.text(), length, from, found) ||
            (found > 0 && found != expectedLength))
            std::abort();
        found = 0;
        if (text.findPattern(identifier, from, expectedLength) !=
                pellam::findIdentifier(text.text(), length, from, found) ||
            (found > 0 && found != expectedLength))
            std::abort();
    }
}

}  // namespace

// Input: one flags byte (include all, object name, built-in list), then the method list up to
// the first 0 byte, then the source file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    ++data;
    --size;
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const std::size_t listSize = split ? static_cast<std::size_t>(split - data) : 0;
    std::string list = flags & 4 ? std::string(BuiltInList) : std::string();
    list += expand(data, listSize);
    const std::size_t sourceStart = split ? listSize + 1 : 0;
    const std::string source = expand(data + sourceStart, size - sourceStart);
    checkFinders(source);

    if (FILE* file = std::fopen(sourcePath().c_str(), "wb")) {
        std::fwrite(source.data(), 1, source.size(), file);
        std::fclose(file);
    }
    const char* object = (flags & 2) ? "#form1" : "";
    const bool includeAll = flags & 1;

    static pellam::DeclarationScanner scanner;
    const std::string uses = scanner.scan(sourcePath().c_str(), list.c_str(), object, includeAll).text();
    const std::string type = scanner.typeText().text();
    checkText(scanner.usesText());
    checkText(scanner.typeText());
    // A scan depends on its inputs only.
    pellam::DeclarationScanner fresh;
    if (uses != fresh.scan(sourcePath().c_str(), list.c_str(), object, includeAll).text() ||
        type != fresh.typeText().text())
        std::abort();
    return 0;
}
