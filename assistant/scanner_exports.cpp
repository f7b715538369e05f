// The declaration scanner's exports: SCANFORMETHODS runs a scan, GETTYPEMETHOD returns its Type text.
#include <cstdint>

#include "assistant/declaration_scanner.h"
#include "include/pellam.h"
#include "strings/export.h"

namespace {

// Holds the Uses and Type texts for the library's lifetime; both start empty.
pellam::DeclarationScanner& scanner()
{
    static pellam::DeclarationScanner s;
    return s;
}

}  // namespace

// Returns the new Uses text; it and the Type text stay valid until the next call.
PELLAM_EXPORT const char* SCANFORMETHODS(const char* sourcePath, const char* methodList, const char* objectName,
                                         int16_t includeAll)
{
    return scanner().scan(sourcePath, methodList, objectName, includeAll != 0).text();
}

// The Type text of the last scan; empty before the first.
PELLAM_EXPORT const char* GETTYPEMETHOD()
{
    return scanner().typeText().text();
}
