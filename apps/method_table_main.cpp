// pellam-method-table SOURCE.lsl OUT.db [OUT.tsv]: the method table of the host method library,
// read from its source: the Paradox table OUT.db (with its blob file OUT.mb), and the same rows
// as tab-separated lines in OUT.tsv.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "apps/method_table.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: pellam-method-table SOURCE.lsl OUT.db [OUT.tsv]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "pellam-method-table: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    std::string error;
    const std::vector<pellam::host::MethodRow> rows = pellam::host::readMethodTable(source.str(), error);
    if (!error.empty()) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    error = pellam::host::writeMethodTable(argv[2], rows);
    if (!error.empty()) {
        std::cerr << "pellam-method-table: " << error << "\n";
        return 1;
    }
    if (argc == 4) {
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out << pellam::host::methodTableText(rows);
        if (!out) {
            std::cerr << "pellam-method-table: cannot write " << argv[3] << "\n";
            return 1;
        }
    }
    return 0;
}
