// The common dialog wrappers: each fills the system structure, switches CTL3DV2's automatic look
// on around the call and hands the outcome back through its result text and the caller's variables.
#include "files/common_dialogs.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/dialog_services.h"
#include "frame/text_argument.h"
#include "platform/commdlg/commdlg.h"
#include "strings/str.h"
#include "strings/str_tokenizer.h"

namespace pellam {

namespace {

// Runs the system's open-file, colour and font dialogs from plain strings and pointers. Each
// function copies the caller's text into local storage, fills the structure from it, shows the
// dialog, then leaves the outcome as text in a static Str and writes the numbers back through the
// pointers. The returned pointer leads into that static text, so it holds until the same function
// runs again.
constexpr int kFileBufferSize = 256;
constexpr int kCustomColourCount = 16;
constexpr COLORREF kWhite = 0xFFFFFF;

// One text per dialog, so that a colour or font result does not overwrite the file name still held
// by the caller.
struct CommonDialogResults {
    Str file;
    Str colour;
    Str font;
};

CommonDialogResults& results()
{
    static CommonDialogResults buffers;
    return buffers;
}

template <typename Value>
Value readVariable(const Value* variable)
{
    return variable != nullptr ? *variable : Value{0};
}

template <typename Value>
void writeVariable(Value* variable, Value value)
{
    if (variable != nullptr) *variable = value;
}

}  // namespace

const char* chooseFileName(HWND owner, const char* title, const char* filter, const char* initialPath)
{
    const std::string path(orEmpty(initialPath));
    std::string directory;
    std::string file = path;
    const std::size_t lastBackslash = path.rfind('\\');
    if (lastBackslash != std::string::npos) {
        directory = path.substr(0, lastBackslash);
        file = path.substr(lastBackslash + 1);
    }
    // The system reads the filter as zero-terminated strings ended by an empty one. The added line
    // feed becomes the last string's zero and c_str() supplies the closing one: "Text\n*.txt"
    // turns into "Text", "*.txt" and the end mark.
    std::string systemFilter = std::string(orEmpty(filter)) + "\n";
    for (char& c : systemFilter)
        if (c == '\n') c = '\0';
    const std::string caption(orEmpty(title));

    char fileBuffer[kFileBufferSize] = "";
    // The last byte is left at the zero from the initialiser, since strncpy does not terminate a
    // text that fills its limit.
    std::strncpy(fileBuffer, file.c_str(), kFileBufferSize - 1);
    OPENFILENAME ofn{};
    ofn.lStructSize = kOpenFileNameSize;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = systemFilter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = fileBuffer;
    ofn.nMaxFile = kFileBufferSize;
    ofn.lpstrInitialDir = directory.c_str();
    ofn.lpstrTitle = caption.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    System3DLook(true);
    const BOOL chosen = GetOpenFileName(&ofn);
    System3DLook(false);
    Str& result = results().file;
    result = chosen ? fileBuffer : "";
    return result.text();
}

const char* chooseColor(HWND owner, int32_t* colour, const char* customColours)
{
    // Copied before the result text is cleared below, as the caller may pass the previous result
    // back in.
    const std::string customText(orEmpty(customColours));
    COLORREF custom[kCustomColourCount];
    for (COLORREF& c : custom) c = kWhite;
    CHOOSECOLOR cc{};
    cc.lStructSize = kChooseColorSize;
    cc.hwndOwner = owner;
    cc.rgbResult = static_cast<COLORREF>(readVariable(colour));
    cc.lpCustColors = custom;
    if (customText.empty()) {
        // Flags 5: with no text to carry them back, custom colours cannot be defined.
        cc.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
    } else {
        StrTokenizer lines(customText.c_str(), "\n");
        Str line;
        for (int i = 0; i < kCustomColourCount && lines.nextToken(line); ++i)
            custom[i] = static_cast<COLORREF>(std::strtoul(line.text(), nullptr, 10));
        cc.Flags = CC_RGBINIT;
    }

    Str& result = results().colour;
    result = "";
    System3DLook(true);
    const BOOL chosen = ChooseColor(&cc);
    System3DLook(false);
    if (!chosen) return result.text();
    writeVariable(colour, static_cast<int32_t>(cc.rgbResult));
    if (customText.empty()) {
        // The blank tells OK apart from Cancel when there are no custom colours to return.
        result = " ";
        return result.text();
    }
    for (int i = 0; i < kCustomColourCount; ++i) {
        if (i > 0) result << "\n";
        result << std::to_string(custom[i]).c_str();
    }
    return result.text();
}

const char* chooseFont(HWND owner, const char* faceName, const FontChoice& choice)
{
    LOGFONT font{};
    font.lfWeight = readVariable(choice.bold) != 0 ? 700 : 0;
    font.lfItalic = static_cast<BYTE>(readVariable(choice.italic) & 0xFF);
    font.lfUnderline = static_cast<BYTE>(readVariable(choice.underline) & 0xFF);
    font.lfStrikeOut = static_cast<BYTE>(readVariable(choice.strikeOut) & 0xFF);
    std::strncpy(font.lfFaceName, orEmpty(faceName), LF_FACESIZE - 1);
    const int32_t points = readVariable(choice.pointSize);
    // Integer arithmetic turns points into a height: 12 gives 16008 / 1000 = 16 and 10 gives 13.
    font.lfHeight = static_cast<int16_t>(points * 1334 / 1000);

    CHOOSEFONT cf{};
    cf.lStructSize = kChooseFontSize;
    cf.hwndOwner = owner;
    // The dialog writes the choice back into font, which is where the weight, styles and face name
    // are read after OK.
    cf.lpLogFont = &font;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST;
    cf.rgbColors = static_cast<COLORREF>(readVariable(choice.colour));

    System3DLook(true);
    const BOOL chosen = ChooseFont(&cf);
    System3DLook(false);
    Str& result = results().font;
    if (!chosen) {
        result = "";
        return result.text();
    }
    // iPointSize counts tenths of a point, so 120 becomes 12 and 105 becomes 10.
    writeVariable(choice.pointSize, static_cast<int16_t>(cf.iPointSize / 10));
    writeVariable(choice.bold, static_cast<int16_t>(font.lfWeight == 700 ? 1 : 0));
    writeVariable(choice.italic, static_cast<int16_t>(font.lfItalic));
    writeVariable(choice.underline, static_cast<int16_t>(font.lfUnderline));
    writeVariable(choice.strikeOut, static_cast<int16_t>(font.lfStrikeOut));
    writeVariable(choice.colour, static_cast<int32_t>(cf.rgbColors));
    // One byte longer than the face name array and zeroed, so the copy is terminated even if the
    // name fills the array.
    char face[LF_FACESIZE + 1] = "";
    std::memcpy(face, font.lfFaceName, LF_FACESIZE);
    result = face;
    return result.text();
}

}  // namespace pellam
