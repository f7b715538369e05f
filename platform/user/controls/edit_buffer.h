// The text and selection model of an edit control: the text, the selection as anchor and caret,
// the limit on what may be added, the modify flag, and the lines ("\r\n" ends a line).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/platform_api.h"
#include "platform/user/wiping_string.h"

namespace pellam::platform {

// Exported for the platform's own tests.
class PLATFORM_EXPORT EditBuffer {
public:
    static constexpr int32_t kDefaultLimit = 30000;
    static constexpr int32_t kLargestLimit = 65535;  // EM_LIMITTEXT(0): the largest 16-bit size

    std::string_view text() const { return text_.view(); }
    const char* c_str() const { return text_.c_str(); }
    int32_t length() const { return static_cast<int32_t>(text_.size()); }
    int32_t anchor() const { return anchor_; }
    int32_t caret() const { return caret_; }
    int32_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int32_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    int32_t limit() const { return limit_; }
    bool modified() const { return modified_; }

    void setLimit(int32_t limit);   // 0 (or less) is the largest size
    void setModified(bool modified) { modified_ = modified; }

    // Replaces the whole text, ignoring the limit; the selection becomes (0, 0).
    void setText(std::string_view text);
    // Both ends clamp to the length; the caret is the moving end.
    void select(int32_t anchor, int32_t caret);
    void collapseToCaret() { anchor_ = caret_; }
    // Moves the caret; `extend` keeps the anchor so the selection grows or shrinks.
    void moveCaret(int32_t position, bool extend);

    struct Change {
        bool changed = false;    // the text is different
        bool truncated = false;  // some of the text offered did not fit
    };
    // Puts `insert` in place of the selection, caret after it, so that the length stays within
    // `maxLength` (at most the limit). What does not fit is cut off; when none of a non-empty
    // insertion fits, nothing changes, so the selection is not lost.
    Change replaceSelection(std::string_view insert, int32_t maxLength);
    Change replaceSelection(std::string_view insert) { return replaceSelection(insert, limit_); }
    // Deletes the selection, or else the character before (after) the caret; a line break
    // "\r\n" goes as one.
    bool deleteBackward();
    bool deleteForward();

    // Caret movement that steps over a line break as one character.
    int32_t previousPosition(int32_t position) const;
    int32_t nextPosition(int32_t position) const;
    int32_t previousWordStart(int32_t position) const;
    int32_t nextWordStart(int32_t position) const;
    // The word (run of non-blanks) around a position, as [start, end).
    std::pair<int32_t, int32_t> wordAt(int32_t position) const;

    // Lines: the text between line breaks.
    int32_t lineCount() const;
    int32_t lineIndex(int32_t line) const;   // first character of the line; -1 when none
    int32_t lineFromChar(int32_t position) const;
    int32_t lineLength(int32_t line) const;  // without its break; 0 when no such line
    int32_t lineEnd(int32_t line) const { return lineIndex(line) + lineLength(line); }

private:
    int32_t clamp(int32_t position) const;
    bool isBreakAt(int32_t position) const;  // "\r\n" starts at position

    // Any edit may hold a password: what it gives up (growing, shrinking, at the end) is zeroed.
    WipingString text_;
    int32_t anchor_ = 0;
    int32_t caret_ = 0;
    int32_t limit_ = kDefaultLimit;
    bool modified_ = false;
};

}  // namespace pellam::platform
