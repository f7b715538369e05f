// The file browser's exports: the four browsers, their settings and what they leave behind.
#include <cstdint>

#include "files/browser_state.h"
#include "files/file_browser.h"
#include "frame/text_argument.h"
#include "include/pellam.h"
#include "strings/export.h"

using pellam::BrowserKind;

// Exposes the browser in four variants, with or without an alias box and with one or several
// files, and the settings and leftovers around it. A title, filter index or help file set
// beforehand stays in the shared records and applies to later browsers; the getters read those
// same records after one has ended. Returned texts are buffers that later calls overwrite.
PELLAM_EXPORT const char* PLGETOPENFILENAME(HWND parent, const char* initialPath, const char* preselection,
                                            const char* filterList)
{
    return pellam::runFileBrowser(BrowserKind{false, true}, parent, initialPath, preselection, filterList);
}

PELLAM_EXPORT const char* PLGETOPENFILENAMES(HWND parent, const char* initialPath, const char* preselection,
                                             const char* filterList)
{
    return pellam::runFileBrowser(BrowserKind{true, true}, parent, initialPath, preselection, filterList);
}

PELLAM_EXPORT const char* PLGETOPENFILENAMEW(HWND parent, const char* initialPath, const char* preselection,
                                             const char* filterList)
{
    return pellam::runFileBrowser(BrowserKind{false, false}, parent, initialPath, preselection, filterList);
}

PELLAM_EXPORT const char* PLGETOPENFILENAMESW(HWND parent, const char* initialPath, const char* preselection,
                                              const char* filterList)
{
    return pellam::runFileBrowser(BrowserKind{true, false}, parent, initialPath, preselection, filterList);
}

PELLAM_EXPORT void PLGETOPENFILENAME_SETTITLE(const char* title)
{
    pellam::browserState().title = pellam::orEmpty(title);
}

PELLAM_EXPORT int16_t PLGETOPENFILENAME_SETFILTER(int16_t filterIndex)
{
    pellam::browserState().filterIndex = filterIndex;
    return filterIndex;
}

// Follows the file type last picked in the browser, and is -1 when a typed pattern matched no
// type.
PELLAM_EXPORT int16_t PLGETOPENFILENAME_GETFILTER() { return pellam::browserState().filterIndex; }

PELLAM_EXPORT const char* PLGETOPENFILENAME_GETFILTERNAME()
{
    return pellam::filterTable().at(pellam::browserState().filterIndex).name.text();
}

// Empty after a cancelled browser, and until an alias has been accepted.
PELLAM_EXPORT const char* PLGETOPENFILENAME_GETALIAS() { return pellam::browserCall().lastAlias.text(); }

PELLAM_EXPORT const char* PLGETOPENFILENAME_GETPATH()
{
    pellam::BrowserCall& call = pellam::browserCall();
    // The path goes into the browser's own result buffer, so the paths a browser call returned are
    // lost at this point.
    call.result = pellam::browserState().directoryPath();
    call.result.toLower();
    return call.result.text();
}

PELLAM_EXPORT void PLSETHELPFILE(const char* helpFile) { pellam::browserCall().helpFile = pellam::orEmpty(helpFile); }

PELLAM_EXPORT BOOL GETOPENFILENAMEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return pellam::fileBrowserProcedure(dialog, message, wParam, lParam);
}
