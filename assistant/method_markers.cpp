// Recognising marker lines and reading the object and method names of a begin-marker line.
#include "assistant/method_markers.h"

#include <cstring>

#include "strings/str_tokenizer.h"

namespace pellam {
namespace {

bool startsWith(const char* line, const char* prefix)
{
    return line && std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool isBeginMarkerLine(const char* line) { return startsWith(line, BeginMethodMarker); }
bool isEndMarkerLine(const char* line) { return startsWith(line, EndMethodMarker); }

MethodHeader parseBeginMarkerLine(const char* line)
{
    MethodHeader header;
    if (!isBeginMarkerLine(line)) return header;
    StrTokenizer fields(line + std::strlen(BeginMethodMarker), "|");
    if (fields.nextToken(header.object)) fields.nextToken(header.method);
    return header;
}

}  // namespace pellam
