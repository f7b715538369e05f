// libFuzzer target for the Paradox table layer: any bytes as a .db file are opened; a file that
// opens is read at both ends, sought, and edited once (which writes it again and reads it back).
// Nothing may crash, hang or read out of bounds, and an open table must stay consistent.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tables/paradox_table.h"

namespace {

using pellam::tables::ParadoxTable;
using pellam::tables::RecordId;
using pellam::tables::SeekMode;

const std::string& folder()
{
    static const std::string path = [] {
        std::string pattern = "/tmp/paradox_fuzz_XXXXXX";
        return std::string(mkdtemp(pattern.data()) ? pattern : "/tmp");
    }();
    return path;
}

void exercise(ParadoxTable& table)
{
    std::vector<std::string> values;
    const int64_t n = table.count();
    for (int64_t p = 1; p <= n; p = p < 64 || p > n - 64 ? p + 1 : n - 63) {
        const std::optional<RecordId> id = table.recordAt(p);
        if (!id || table.positionOf(*id) != p) abort();
        if (table.read(*id, values).ok() && values.size() != table.fields().size()) abort();
    }
    for (const char* value : {"", "a", "B", "1", "-5.5", "zz", "2024-01-01"})
        for (SeekMode mode : {SeekMode::BeginsWith, SeekMode::NotLess})
            for (bool ignoreCase : {false, true}) {
                const std::optional<int64_t> at = table.seek(value, mode, ignoreCase);
                if (at && (*at < 1 || *at > n)) abort();
            }
    if (n > 2000 || table.fields().empty()) return;
    const std::string& first = table.fields().front().name;
    RecordId added = 0;
    if (table.insert({{first, "1"}}, added).ok() && table.count() != n + 1) abort();
    if (table.count() > 0) {
        const RecordId last = *table.recordAt(table.count());
        table.update(last, {{first, "2"}});
        table.remove(*table.recordAt(1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = folder() + "/t.db";
    std::remove((folder() + "/t.px").c_str());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::string error;
    std::unique_ptr<ParadoxTable> table = ParadoxTable::open(path, error);
    if (!table) {
        if (error.empty()) abort();
        return 0;
    }
    exercise(*table);
    return 0;
}
