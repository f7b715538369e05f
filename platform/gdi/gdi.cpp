// GDI text measuring over the character-cell model.
#include "platform/gdi/gdi.h"

#include <cstdlib>
#include <map>
#include <string>

#include "platform/kernel/handle_cycle.h"

namespace pellam::platform {

namespace {

// Stock objects have fixed handles below kFirstFont; fonts made by CreateFont come after.
constexpr HGDIOBJ kStockBase = 0x0100;
constexpr int kStockCount = 18;  // WHITE_BRUSH (0) to DEFAULT_PALETTE (17)
constexpr HGDIOBJ kFirstFont = kStockBase + kStockCount;

bool isStockFontIndex(int index)
{
    return index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == ANSI_VAR_FONT ||
           index == SYSTEM_FONT || index == DEVICE_DEFAULT_FONT || index == SYSTEM_FIXED_FONT;
}

struct DeviceContext {
    HWND window;
    HGDIOBJ font;
};

struct Gdi {
    std::map<HGDIOBJ, FontInfo> fonts;
    std::map<HDC, DeviceContext> contexts;
    HandleCycle fontHandles{kFirstFont, 0xFFFF};
    HDC nextContext = 1;
};

Gdi& gdi()
{
    static auto* g = new Gdi;  // never destroyed, as the window table
    return *g;
}

bool isStockObject(HGDIOBJ object)
{
    return object >= kStockBase && object < kStockBase + kStockCount;
}

bool isStockFont(HGDIOBJ object)
{
    return isStockObject(object) && isStockFontIndex(object - kStockBase);
}

const FontInfo& systemFontInfo()
{
    static const FontInfo info{{kSystemFontWidth, kSystemFontHeight}, 400, false, false, "System"};
    return info;
}

const FontInfo* findFont(HGDIOBJ font)
{
    if (isStockFont(font)) return &systemFontInfo();
    auto it = gdi().fonts.find(font);
    return it != gdi().fonts.end() ? &it->second : nullptr;
}

bool fontSelected(HGDIOBJ font)
{
    for (const auto& [dc, context] : gdi().contexts)
        if (context.font == font) return true;
    return false;
}

}  // namespace

HFONT systemFont()
{
    return static_cast<HFONT>(kStockBase + SYSTEM_FONT);
}

bool fontInfo(HFONT font, FontInfo* info)
{
    const FontInfo* found = findFont(font);
    if (found == nullptr) return false;
    if (info != nullptr) *info = *found;
    return true;
}

FontMetrics fontMetrics(HFONT font)
{
    const FontInfo* found = findFont(font);
    return found != nullptr ? found->cell : systemFontInfo().cell;
}

int openDeviceContexts()
{
    return static_cast<int>(gdi().contexts.size());
}

HDC openDeviceContext(HWND owner)
{
    Gdi& g = gdi();
    if (g.contexts.size() >= 0xFFFE) return 0;
    while (g.nextContext == 0 || g.contexts.count(g.nextContext) != 0) ++g.nextContext;
    const HDC dc = g.nextContext++;
    g.contexts[dc] = {owner, systemFont()};
    return dc;
}

bool closeDeviceContext(HDC dc, HWND owner)
{
    auto it = gdi().contexts.find(dc);
    if (it == gdi().contexts.end() || it->second.window != owner) return false;
    gdi().contexts.erase(it);
    return true;
}

}  // namespace pellam::platform

using namespace pellam::platform;

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto it = gdi().contexts.find(dc);
    if (it == gdi().contexts.end() || findFont(object) == nullptr) return 0;
    const HGDIOBJ previous = it->second.font;
    it->second.font = object;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (isStockObject(object)) return TRUE;
    auto it = gdi().fonts.find(object);
    if (it == gdi().fonts.end() || fontSelected(object)) return FALSE;
    gdi().fonts.erase(it);
    gdi().fontHandles.release(object);
    return TRUE;
}

HGDIOBJ GetStockObject(int object)
{
    if (object < 0 || object >= kStockCount || object == 9) return 0;  // 9 is no stock object
    return static_cast<HGDIOBJ>(kStockBase + object);
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count)
{
    auto it = gdi().contexts.find(dc);
    if (it == gdi().contexts.end()) return 0;
    const FontMetrics cell = fontMetrics(it->second.font);
    long cells = 0;
    for (int i = 0; text != nullptr && i < count && text[i] != '\0'; ++i)
        cells += text[i] == '\t' ? kTabCells : 1;
    const long width = std::min(cells * cell.width, 0x7FFFL);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(cell.height)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    Gdi& g = gdi();
    const HFONT font = g.fontHandles.take();
    if (font == 0) return 0;  // every handle in use
    FontInfo info = systemFontInfo();
    const int cellHeight = std::min(std::abs(height), 0x7FFF);
    if (cellHeight > 0) {
        info.cell.height = static_cast<int16_t>(cellHeight);
        info.cell.width = static_cast<int16_t>(std::max(1, cellHeight / 2));
    }
    if (width > 0) info.cell.width = static_cast<int16_t>(std::min(width, 0x7FFF));
    info.weight = weight != 0 ? weight : 400;
    info.italic = italic != 0;
    info.underline = underline != 0;
    info.faceName = faceName != nullptr ? faceName : "";
    g.fonts[font] = info;
    return font;
}
