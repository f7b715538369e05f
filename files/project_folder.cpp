// Project folders: the "[Folder]" section of "pdoxwork.ini" and the folder-view flag.
#include "files/project_folder.h"

#include "files/path_patterns.h"
#include "frame/module_state.h"
#include "platform/kernel/profile.h"
#include "strings/str_tokenizer.h"
#include "text/text_reader.h"

namespace pellam {

namespace {

// Reads a directory's list of project files and keeps the folder-view flag across sessions.
// ReadFolderFiles finds the section, then filters the first word of each line by extension.
// useFolders loads the flag from the profile and saveFolderFlag, registered when the library
// loads, writes it back at unload, both through the one record behind folderState().
constexpr const char* kSection = "Halden";
constexpr const char* kKey = "Folder";

// Only blanks separate words: "  Orders.DB main" gives "orders.db".
Str firstWord(const Str& line)
{
    int start = 0;
    while (start < line.length() && line[start] == ' ') ++start;
    int end = start;
    while (end < line.length() && line[end] != ' ') ++end;
    Str word;
    word.assign(line.text(start), end - start);
    word.toLower();
    return word;
}

bool extensionListed(const Str& word, const std::vector<Str>& patternExtensions)
{
    // Extensions start after the first "." and not the last, so "a.b.db" has "b.db" and does not
    // match "db".
    Str wordExtension = extensionOf(word);
    wordExtension.setCaseSensitive(0);
    for (const Str& extension : patternExtensions)
        if (extension.compare("*") == 0 || wordExtension.compare(extension.text()) == 0) return true;
    return false;
}

std::vector<Str> extensionsOf(const Str& patterns)
{
    std::vector<Str> extensions;
    StrTokenizer split(patterns.text(), ",");
    Str pattern;
    while (split.nextToken(pattern)) extensions.push_back(extensionOf(pattern));
    return extensions;
}

// Written at unload, as the unload entry's last step.
[[maybe_unused]] const bool g_unloadStep = (addUnloadStep(saveFolderFlag), true);

}  // namespace

FolderState& folderState()
{
    static FolderState state;
    return state;
}

std::vector<Str> ReadFolderFiles(const Str& directory, const Str& patterns, bool* opened)
{
    std::vector<Str> names;
    Str path(directory.text());
    path << "\\pdoxwork.ini";
    TextReader reader;
    const bool isOpen = reader.open(path.text());
    if (opened) *opened = isOpen;
    if (!isOpen) return names;
    bool inFolder = false;
    while (!reader.eof()) {
        Str line = reader.readLine();
        // Only the first eight characters count, in this exact case: "[Folder] x" opens the
        // section and "[folder]" does not.
        if (std::string_view(line.text()).substr(0, 8) == "[Folder]") {
            inFolder = true;
            break;
        }
    }
    if (!inFolder) return names;
    const std::vector<Str> extensions = extensionsOf(patterns);
    while (!reader.eof()) {
        Str line = reader.readLine();
        if (line.isEmpty()) continue;
        if (line[0] == '[') break;
        Str word = firstWord(line);
        if (word.isEmpty()) continue;  // a line of blanks names nothing
        if (extensionListed(word, extensions)) names.push_back(word);
    }
    return names;
}

int16_t useFolders(int16_t enable)
{
    FolderState& state = folderState();
    state.foldersEnabled = enable;
    // Any first call uses up firstCall, even one with 0, so the stored flag is read only if the
    // very first call enables folders.
    const bool first = state.firstCall;
    state.firstCall = false;
    if (enable != 0 && first) {
        state.folderFlag = static_cast<int16_t>(GetProfileInt(kSection, kKey, 0));
        return state.folderFlag;
    }
    return enable;
}

void saveFolderFlag()
{
    const FolderState& state = folderState();
    // While folders are off the stored flag is left as it was.
    if (state.foldersEnabled == 0) return;
    Str value = Str::fromNumber(state.folderFlag);
    WriteProfileString(kSection, kKey, value.text());
}

}  // namespace pellam
