// Where a dialog command's items and texts come from: its operands or standard input one item a
// line, files read whole within a bound, and the line ends of multi-line edits.
// Implemented in item_input.cpp.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pellam::host {

// The operands when there are any, else the lines of `in` (a line ends at "\n"; a last line
// without one counts; bytes are kept as they are, "\r" included).
std::vector<std::string> itemsFromOperandsOrInput(const std::vector<std::string>& operands, std::istream& in);

// Splits a text into lines as itemsFromOperandsOrInput does.
std::vector<std::string> splitLines(const std::string& text);

// Joins items with "\n" into the library's list text.
std::string joinListText(const std::vector<std::string>& items);

// Reads a whole file ("-": `in`) of at most maxBytes; nothing with an error message otherwise.
// A named file must be a regular file.
std::optional<std::string> readBoundedFile(const std::string& path, std::istream& in, std::size_t maxBytes,
                                           std::string& error);

// Multi-line edits end their lines with "\r\n": a "\n" without "\r" before it gains one going in,
// and every "\r\n" becomes "\n" coming out.
std::string toEditLineEnds(const std::string& text);
std::string fromEditLineEnds(const std::string& text);

// The 1-based positions of chosen texts in the items as given. Each take() hands out the first
// position not yet taken whose item equals the text (0 when there is none), so equal items
// chosen twice get their two positions.
class PositionFinder {
public:
    explicit PositionFinder(const std::vector<std::string>& items) : items_(items), taken_(items.size()) {}
    std::size_t take(const std::string& text);

private:
    const std::vector<std::string>& items_;
    std::vector<bool> taken_;
};

}  // namespace pellam::host
