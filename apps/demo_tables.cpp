// The demonstration tables: fixed rows for cars and customers and users with fresh passwords,
// written through the Paradox writer of the build steps, and the sample stock rows in SQLite.
#include "apps/demo_tables.h"

#include <sys/stat.h>

#include <random>
#include <sstream>

#include "apps/sample_stock.h"
#include "apps/table_from_tsv.h"

namespace pellam::host {

namespace {

// The records of the stock table that the lookup demonstration pages through.
constexpr int kStockRows = 500;

const char kCars[] =
    "Car Name:A30*\tCar Price:N\tSelected:L\n"
    "Alfa Romeo Giulia\t41500\tTrue\n"
    "Audi A4\t38900.5\tFalse\n"
    "BMW 320i\t40200\tFalse\n"
    "Citroen C3\t16990\tTrue\n"
    "Dacia Sandero\t11200\tFalse\n"
    "Fiat Panda\t13450\tTrue\n"
    "Ford Focus\t22300\tFalse\n"
    "Honda Civic\t24990\tFalse\n"
    "Mini Cooper\t23800\tFalse\n"
    "Peugeot 208\t18650\tFalse\n"
    "Renault Clio\t17990.9\tFalse\n"
    "Skoda Octavia\t26400\tTrue\n"
    "Toyota Yaris\t19300\tFalse\n"
    "Volkswagen Golf\t27850\tFalse\n"
    "Volvo V60\t44100\tFalse\n";

const char kCustomers[] =
    "Name:A30*\tCity:A20\tPhone:A16\n"
    "Abbott Ltd\tLeeds\t0113 496 0123\n"
    "Barker & Co\tYork\t01904 960 441\n"
    "Carter Engineering\tHull\t01482 960 729\n"
    "Dawson Foods\tLeeds\t0113 496 0871\n"
    "Ellis Printing\tBradford\t01274 960 302\n"
    "Fletcher Bros\tSheffield\t0114 496 0556\n"
    "Gibson Garden Centre\tHarrogate\t01423 960 118\n"
    "Hughes Haulage\tWakefield\t01924 960 690\n"
    "Ingram Interiors\tYork\t01904 960 217\n"
    "Jarvis Joinery\tHull\t01482 960 835\n"
    "Kemp Kitchens\tDoncaster\t01302 960 473\n"
    "Lawson Legal\tLeeds\t0113 496 0990\n"
    "Marsh Motors\tSheffield\t0114 496 0264\n"
    "Norris Nurseries\tSelby\t01757 960 381\n"
    "Owen Office Supplies\tBradford\t01274 960 645\n"
    "Parker Plumbing\tWakefield\t01924 960 152\n"
    "Quinn Quarries\tSkipton\t01756 960 907\n"
    "Reid Roofing\tHarrogate\t01423 960 536\n"
    "Shaw Stationers\tYork\t01904 960 782\n"
    "Turner Textiles\tHalifax\t01422 960 349\n";

// The record the clip objects edit: single and multiple choices, two drop-downs and a memo.
const char kClip[] =
    "Id:I*\tColour:A20\tColours:A120\tSize:A8\tCar:A30\tNotes:A255\n"
    "1\tBlue\tRed, Green\t10\tFiat Panda\tDelivered on Mondays.\\nCall ahead.\n";

// Two demonstration users whose passwords are drawn now, so that none is built in.
std::string users()
{
    static const char letters[] = "abcdefghijkmnpqrstuvwxyz23456789";
    std::random_device device;
    auto password = [&] {
        std::string word;
        for (int i = 0; i < 10; ++i) word += letters[device() % (sizeof letters - 1)];
        return word;
    };
    return "Username:A20*\tPassword:A20\nguest\t" + password() + "\nmanager\t" + password() + "\n";
}

std::string writeTable(const std::string& path, const std::string& text)
{
    std::istringstream in(text);
    const std::string error = writeParadoxFromTsv(path, in);
    return error.empty() ? "" : path + ": " + error;
}

}  // namespace

std::string makeDemoTables(const std::string& folder)
{
    // The stock table stays in SQLite: the lookup searches and sorts it by its secondary indexes on
    // description and supplier, which the Paradox writer does not make.
    std::string error = makeStockDatabase(folder + "/stock.sqlite", kStockRows);
    if (!error.empty()) return folder + "/stock.sqlite: " + error;
    if (!(error = writeTable(folder + "/cars.db", kCars)).empty()) return error;
    if (!(error = writeTable(folder + "/customers.db", kCustomers)).empty()) return error;
    if (!(error = writeTable(folder + "/clip.db", kClip)).empty()) return error;
    // The passwords' table is made readable by its owner only from its first byte.
    const mode_t previous = umask(077);
    error = writeTable(folder + "/users.db", users());
    umask(previous);
    if (error.empty()) chmod((folder + "/users.db").c_str(), 0600);
    return error;
}

}  // namespace pellam::host
