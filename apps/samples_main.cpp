// pellam-samples PATH [ROWS]: writes the sample stock database (3000 rows unless ROWS is given).
#include <cstdlib>
#include <iostream>
#include <string>

#include "apps/sample_stock.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: pellam-samples PATH [ROWS]\n";
        return 2;
    }
    char* end = nullptr;
    const long long rows = argc == 3 ? std::strtoll(argv[2], &end, 10) : 3000;
    if (rows < 0 || (argc == 3 && (end == argv[2] || *end != 0))) {
        std::cerr << "pellam-samples: ROWS must be a whole number of 0 or more\n";
        return 2;
    }
    const std::string error = pellam::host::makeStockDatabase(argv[1], rows);
    if (!error.empty()) {
        std::cerr << "pellam-samples: " << error << "\n";
        return 1;
    }
    return 0;
}
