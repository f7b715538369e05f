// pellam-demo-tables FOLDER: writes the demonstration forms' sample tables into FOLDER.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "apps/demo_tables.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: pellam-demo-tables FOLDER\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    const std::string error = pellam::host::makeDemoTables(argv[1]);
    if (!error.empty()) {
        std::cerr << "pellam-demo-tables: " << error << "\n";
        return 1;
    }
    return 0;
}
