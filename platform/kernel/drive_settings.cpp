// The drive mapping setting PELLAM_DRIVES: which host directory each drive letter stands for.
#include "platform/kernel/drive_settings.h"

#include <string_view>

namespace pellam::platform {
namespace {

// Turns the setting text into a table of 26 host directories, cutting it at each ";" and storing a
// path only after the whole entry has passed its checks, so a bad entry leaves the table
// unchanged.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void addEntry(DriveRoots& roots, std::string_view entry)
{
    entry = trimBlanks(entry);
    // The shortest valid entry is "C=/", so entry[1] exists from here on.
    if (entry.size() < 3 || !isLetter(entry[0])) return;
    std::size_t at = 1;
    if (entry[at] == ':') ++at;
    if (at >= entry.size() || entry[at] != '=') return;
    std::string_view path = trimBlanks(entry.substr(at + 1));
    if (path.empty() || path.front() != '/') return;
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    char letter = entry[0];
    int index = letter >= 'a' ? letter - 'a' : letter - 'A';
    roots[index] = std::string(path);
}

}  // namespace

DriveRoots parseDriveSettings(const char* setting)
{
    DriveRoots roots;
    std::string_view text = setting ? trimBlanks(setting) : std::string_view();
    // Blanks alone count as empty and map C:, while a lone ";" does not and maps nothing.
    if (text.empty()) {
        roots['C' - 'A'].assign(1, '/');
        return roots;
    }
    while (!text.empty()) {
        std::size_t end = text.find(';');
        addEntry(roots, text.substr(0, end));
        // Without this break, npos + 1 would wrap to 0 and the loop would never end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return roots;
}

}  // namespace pellam::platform
