// pellam-samples PATH [ROWS]: writes the sample stock table (3000 rows unless ROWS is given), as an
// SQLite database, or as a Paradox table when PATH ends in .db.
// pellam-samples --table OUT.db FILE.tsv: writes a Paradox table from tab-separated text (the
// first line names the fields and their types; see apps/table_from_tsv.h).
#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "apps/sample_stock.h"
#include "apps/table_from_tsv.h"

namespace {

bool endsWithDb(const std::string& path)
{
    return path.size() >= 3 && strcasecmp(path.c_str() + path.size() - 3, ".db") == 0;
}

int usage()
{
    std::cerr << "usage: pellam-samples PATH [ROWS]\n"
                 "       pellam-samples --table OUT.db FILE.tsv\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--table") {
        if (argc != 4 || !endsWithDb(argv[2])) return usage();
        std::ifstream text(argv[3], std::ios::binary);
        if (!text) {
            std::cerr << "pellam-samples: cannot read " << argv[3] << "\n";
            return 1;
        }
        const std::string error = pellam::host::writeParadoxFromTsv(argv[2], text);
        if (!error.empty()) {
            std::cerr << "pellam-samples: " << argv[3] << ": " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (argc < 2 || argc > 3) return usage();
    char* end = nullptr;
    const long long rows = argc == 3 ? std::strtoll(argv[2], &end, 10) : 3000;
    if (rows < 0 || (argc == 3 && (end == argv[2] || *end != 0))) {
        std::cerr << "pellam-samples: ROWS must be a whole number of 0 or more\n";
        return 2;
    }
    const std::string path = argv[1];
    const std::string error = endsWithDb(path) ? pellam::host::makeStockParadoxTable(path, rows)
                                               : pellam::host::makeStockDatabase(path, rows);
    if (!error.empty()) {
        std::cerr << "pellam-samples: " << error << "\n";
        return 1;
    }
    return 0;
}
