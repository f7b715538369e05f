// Writing a dialog command's answer to standard output.
#include "apps/dialog_commands/dialog_conventions.h"

#include <ostream>

namespace pellam::host {

void writeAnswer(std::ostream& out, const std::vector<std::string>& items, const std::string* separator)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (separator != nullptr && i > 0) out << *separator;
        out << items[i];
        if (separator == nullptr) out << '\n';
    }
    if (separator != nullptr && !items.empty()) out << '\n';
    out.flush();
}

}  // namespace pellam::host
