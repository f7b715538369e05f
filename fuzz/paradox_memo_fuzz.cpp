// libFuzzer target for the blob files of Paradox tables: a sound table with short, shared-block
// and own-block memos is made once; each input is its blob file (.mb), after an optional first
// 11 bytes that choose a record (byte 0 from 0xF0 to 0xF3: no blob file starts so) and overwrite
// the ten bytes by which its memo points into the file. The table is opened, every record read, and a memo set and read back.
// Nothing may crash, hang or read out of bounds, and a memo written must read back as written.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tables/paradox_file.h"
#include "tables/paradox_table.h"

namespace {

namespace px = pellam::tables::paradox;
using pellam::tables::ParadoxTable;

struct Template {
    std::string folder;
    std::string table;                // the .db bytes
    std::vector<size_t> tails;        // where each record's memo pointer is in them
};

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const Template& made()
{
    static const Template t = [] {
        Template m;
        std::string pattern = "/tmp/paradox_memo_fuzz_XXXXXX";
        m.folder = mkdtemp(pattern.data()) ? pattern : "/tmp";
        const std::vector<std::vector<std::string>> rows = {
            {"a", "short"}, {"b", std::string(300, 'b')}, {"c", std::string(5000, 'c')}, {"d", std::string(40, 'd')}};
        if (!px::createTable(m.folder + "/t.db", {{"Name", px::kAlpha, 4}, {"Note", px::kMemo, 12}}, 1, rows).ok()) abort();
        m.table = bytesOf(m.folder + "/t.db");
        for (const auto& row : rows) {
            const size_t at = m.table.find(row[1].substr(0, 5));
            if (at == std::string::npos) abort();
            m.tails.push_back(at + 12);
        }
        return m;
    }();
    return t;
}

void put(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) abort();
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Template& t = made();
    std::string table = t.table;
    if (size >= 11 && data[0] >= 0xF0 && data[0] - 0xF0u < t.tails.size()) {
        table.replace(t.tails[data[0] - 0xF0u], 10, reinterpret_cast<const char*>(data + 1), 10);
        data += 11;
        size -= 11;
    }
    const std::string path = t.folder + "/t.db";
    std::remove((t.folder + "/t.px").c_str());
    put(path, table.data(), table.size());
    put(t.folder + "/t.mb", data, size);

    std::string error;
    std::unique_ptr<ParadoxTable> opened = ParadoxTable::open(path, error);
    if (!opened) {
        if (error.empty()) abort();
        return 0;
    }
    std::vector<std::string> values;
    for (int64_t p = 1; p <= opened->count(); ++p)
        if (opened->read(*opened->recordAt(p), values).ok() && values.size() != 2) abort();
    const std::string memo(600, 'z');
    if (opened->update(*opened->recordAt(1), {{"Note", memo}}).ok()) {
        if (!opened->read(*opened->recordAt(1), values).ok() || values[1] != memo) abort();
        std::unique_ptr<ParadoxTable> again = ParadoxTable::open(path, error);
        if (!again || !again->read(*again->recordAt(1), values).ok() || values[1] != memo) abort();
    }
    return 0;
}
