// The edit control's text and selection model.
#include "platform/user/controls/edit_buffer.h"

#include <algorithm>

#include "platform/kernel/char_set.h"

namespace pellam::platform {
void EditBuffer::setLimit(int32_t limit)
{
    // Lowering the limit leaves longer text in place; only later insertions are held to it.
    limit_ = limit <= 0 || limit > kLargestLimit ? kLargestLimit : limit;
}

void EditBuffer::setText(std::string_view text)
{
    text_.assign(text);
    // Old positions could lie past the end of a shorter text, so both ends go back to 0. The
    // modify flag is left as it was.
    anchor_ = 0;
    caret_ = 0;
}

int32_t EditBuffer::clamp(int32_t position) const
{
    return std::clamp(position, 0, length());
}

void EditBuffer::select(int32_t anchor, int32_t caret)
{
    anchor_ = clamp(anchor);
    caret_ = clamp(caret);
}

void EditBuffer::moveCaret(int32_t position, bool extend)
{
    caret_ = clamp(position);
    if (!extend) anchor_ = caret_;
}

EditBuffer::Change EditBuffer::replaceSelection(std::string_view insert, int32_t maxLength)
{
    Change change;
    const int32_t start = selectionStart();
    const int32_t end = selectionEnd();
    const int32_t kept = length() - (end - start);
    // The selected characters count as free space: with 10 characters, 3 to 7 selected and a limit
    // of 8, 6 are kept and 2 may be added. Text already over the limit would give a negative room,
    // hence the floor of 0.
    const int32_t room = std::max(0, std::min(maxLength, limit_) - kept);
    if (static_cast<int32_t>(insert.size()) > room) {
        change.truncated = true;
        insert = insert.substr(0, static_cast<size_t>(room));
        // A line break is never cut in half.
        if (!insert.empty() && insert.back() == '\r') insert.remove_suffix(1);
        // Returning before the replace keeps the selected text; the caller sees truncated without
        // changed.
        if (insert.empty()) return change;
    }
    if (insert.empty() && start == end) return change;
    text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
    caret_ = anchor_ = start + static_cast<int32_t>(insert.size());
    change.changed = true;
    return change;
}

bool EditBuffer::deleteBackward()
{
    if (!hasSelection()) {
        if (caret_ == 0) return false;
        // Selecting the character first lets replaceSelection do the removal; the caret may be
        // either end of the selection.
        anchor_ = previousPosition(caret_);
    }
    return replaceSelection({}).changed;
}

bool EditBuffer::deleteForward()
{
    if (!hasSelection()) {
        if (caret_ == length()) return false;
        anchor_ = nextPosition(caret_);
    }
    return replaceSelection({}).changed;
}

bool EditBuffer::isBreakAt(int32_t position) const
{
    // Negative positions are accepted because previousPosition asks about position - 2, which is
    // -1 at position 1.
    return position >= 0 && position + 1 < length() && text_[static_cast<size_t>(position)] == '\r' &&
           text_[static_cast<size_t>(position) + 1] == '\n';
}

int32_t EditBuffer::previousPosition(int32_t position) const
{
    position = clamp(position);
    if (position == 0) return 0;
    // In "a\r\nb", position 3 goes back to 1, past the whole break.
    return isBreakAt(position - 2) ? position - 2 : position - 1;
}

int32_t EditBuffer::nextPosition(int32_t position) const
{
    position = clamp(position);
    if (position == length()) return position;
    return isBreakAt(position) ? position + 2 : position + 1;
}

int32_t EditBuffer::previousWordStart(int32_t position) const
{
    // Breaks just before the position are skipped first, then the word: in "one two  ", 9 goes to
    // 7 and then 4.
    position = clamp(position);
    while (position > 0 && kEditWordBreaks.contains(text_[static_cast<size_t>(position) - 1])) --position;
    while (position > 0 && !kEditWordBreaks.contains(text_[static_cast<size_t>(position) - 1])) --position;
    return position;
}

int32_t EditBuffer::nextWordStart(int32_t position) const
{
    // The order is reversed here, so the result is the start of the following word or the end of
    // the text: in "one  two", 1 goes to 3 and then 5.
    position = clamp(position);
    while (position < length() && !kEditWordBreaks.contains(text_[static_cast<size_t>(position)])) ++position;
    while (position < length() && kEditWordBreaks.contains(text_[static_cast<size_t>(position)])) ++position;
    return position;
}

std::pair<int32_t, int32_t> EditBuffer::wordAt(int32_t position) const
{
    int32_t start = clamp(position);
    int32_t end = start;
    while (start > 0 && !kEditWordBreaks.contains(text_[static_cast<size_t>(start) - 1])) --start;
    while (end < length() && !kEditWordBreaks.contains(text_[static_cast<size_t>(end)])) ++end;
    // Between two break characters both ends stay put and the range is empty.
    return {start, end};
}

int32_t EditBuffer::lineCount() const
{
    // Empty text is one line, and a trailing break adds an empty last line.
    int32_t count = 1;
    for (int32_t i = 0; i + 1 < length(); ++i)
        if (isBreakAt(i)) ++count;
    return count;
}

int32_t EditBuffer::lineIndex(int32_t line) const
{
    if (line < 0) return -1;
    int32_t position = 0;
    for (int32_t current = 0; current < line; ++current) {
        const auto found = text_.find("\r\n", static_cast<size_t>(position));
        if (found == WipingString::npos) return -1;
        position = static_cast<int32_t>(found) + 2;
    }
    return position;
}

int32_t EditBuffer::lineFromChar(int32_t position) const
{
    position = clamp(position);
    int32_t line = 0;
    for (int32_t i = 0; i + 1 < length() && i + 2 <= position; ++i)
        if (isBreakAt(i)) ++line;
    return line;
}

int32_t EditBuffer::lineLength(int32_t line) const
{
    const int32_t start = lineIndex(line);
    // With 0 for a missing line, lineEnd comes out as -1, like lineIndex.
    if (start < 0) return 0;
    const auto found = text_.find("\r\n", static_cast<size_t>(start));
    const int32_t end = found == WipingString::npos ? length() : static_cast<int32_t>(found);
    return end - start;
}

}  // namespace pellam::platform
