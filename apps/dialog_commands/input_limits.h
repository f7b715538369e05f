// The library's input limits, checked by the dialog commands before a dialog opens, so that
// nothing is ever cut silently. Implemented in input_limits.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pellam::host {

// A text the library keeps (a title, a message, an initial text, a whole item list of most
// families) holds at most this many characters.
constexpr std::size_t kTextLimit = 32767;
// A list or combo box holds at most this many items.
constexpr std::size_t kListItemLimit = 32767;
// A dialog reads a chosen item, a combo entry or a single-line edit back through a 1024-byte buffer.
constexpr std::size_t kReadBackLimit = 1023;
// The list-to-list dialog measures its items through a 256-byte buffer.
constexpr std::size_t kMeasuredItemLimit = 255;
// A multi-line input reads its text back through a 32766-byte buffer.
constexpr std::size_t kLinesLimit = 32765;

// "the title has 40000 characters; the library keeps at most 32767", or nothing when it fits.
std::optional<std::string> checkText(const std::string& what, const std::string& text, std::size_t limit);

// The items of a list: at most kListItemLimit of them, none longer than itemLimit, none empty
// (a list text cannot carry an empty item) and none holding a line feed.
std::optional<std::string> checkItems(const std::vector<std::string>& items, std::size_t itemLimit);

}  // namespace pellam::host
