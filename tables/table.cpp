// What every Table shares: a field's position and an index by name, both without regard to
// case, and how a text reads as a number.
#include "tables/table.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pellam::tables {

namespace {

// Field and index names compare as SQLite compares them: without regard to ASCII case.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

bool readsAsNumber(const std::string& text, double& out)
{
    // strtod also reads hexadecimal, "inf" and "nan": only digits, sign, point and exponent here.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(out);
}

int Table::fieldIndex(const std::string& fieldName) const
{
    const std::vector<Field>& all = fields();
    for (size_t i = 0; i < all.size(); ++i)
        if (sameName(all[i].name, fieldName)) return static_cast<int>(i);
    return -1;
}

Status Table::readAt(int64_t position, std::vector<std::string>& values)
{
    const std::optional<RecordId> record = recordAt(position);
    if (!record) return Status::failure("no record at position " + std::to_string(position) + " in " + name());
    return read(*record, values);
}

const Index* Table::findIndex(const std::string& indexName) const
{
    for (const Index& index : indexes())
        if (sameName(index.name, indexName)) return &index;
    return nullptr;
}

}  // namespace pellam::tables
