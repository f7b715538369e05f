// Display formats, the one implementation for both hosts: format(codes, value) in the script host
// and a table lookup field's format column. The codes (separated by ",") are listed in
// host/DIALECT.md, section 9. Depends on nothing of the interpreter, so other hosts link it alone.
#pragma once

#include <optional>
#include <string>

namespace pellam::script {

class DisplayFormat {
public:
    // Reads the codes; an empty text is the default format. None, with `error` naming the code
    // ("unknown display format \"Q9\""), for a code it does not know.
    static std::optional<DisplayFormat> read(const std::string& codes, std::string& error);

    std::string number(double value) const;
    std::string logical(bool value) const;
    std::string text(const std::string& value) const;

private:
    std::string padded(const std::string& text, char defaultAlign) const;

    int width_ = 0;      // 0: as wide as the text; a wider text is not cut
    int decimals_ = -1;  // -1: the number's own text
    bool thousands_ = false, zeros_ = false, dollar_ = false, blankZero_ = false;
    char align_ = 0;     // 'L', 'R', 'C'; 0: numbers right, the rest left
    char textCase_ = 0;  // 'U', 'L'; 0: as it is
    char logical_ = 'T';  // 'T' True/False, 'Y' Yes/No, 'O' On/Off
};

// A number's text in the default format: up to 15 significant digits, "0" for zero.
std::string numberText(double d);

}  // namespace pellam::script
