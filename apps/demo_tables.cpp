// The demonstration tables: fixed rows for cars and customers, the sample stock table, users with
// fresh passwords, and the method table made from the library's method blocks.
#include "apps/demo_tables.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "apps/sample_stock.h"

namespace pellam::host {

namespace {

// The rows of the stock table that the lookup demonstration pages through.
constexpr int kStockRows = 500;

using Row = std::vector<std::string>;

struct Table {
    const char* file;
    const char* schema;  // CREATE TABLE … ; the table is named like the file's stem
    std::vector<Row> rows;
    bool ownerOnly = false;  // the file readable by its owner only
};

// Creates the table by its schema and inserts every row, in one transaction, into a new database at path.
std::string writeTable(const std::string& path, const Table& table)
{
    std::remove(path.c_str());
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, table.ownerOnly ? 0600 : 0644);
    if (fd < 0) return path + ": cannot create the file";
    close(fd);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : "cannot open " + path;
        sqlite3_close(db);
        return error;
    }
    std::string error;
    char* message = nullptr;
    if (sqlite3_exec(db, (std::string("BEGIN;") + table.schema).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
    }
    for (const Row& row : table.rows) {
        if (!error.empty()) break;
        std::string sql = "INSERT INTO " + std::string(table.file).substr(0, std::string(table.file).find('.')) +
                          " VALUES (";
        for (size_t i = 0; i < row.size(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            break;
        }
        for (size_t i = 0; i < row.size(); ++i)
            sqlite3_bind_text(insert, static_cast<int>(i + 1), row[i].c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) error = sqlite3_errmsg(db);
        sqlite3_finalize(insert);
    }
    if (error.empty() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return error.empty() ? "" : path + ": " + error;
}

Table cars()
{
    return {"cars.sqlite",
            "CREATE TABLE cars (\"Car Name\" TEXT PRIMARY KEY, \"Car Price\" REAL, Selected INTEGER);",
            {{"Alfa Romeo Giulia", "41500", "1"},
             {"Audi A4", "38900.5", "0"},
             {"BMW 320i", "40200", "0"},
             {"Citroen C3", "16990", "1"},
             {"Dacia Sandero", "11200", "0"},
             {"Fiat Panda", "13450", "1"},
             {"Ford Focus", "22300", "0"},
             {"Honda Civic", "24990", "0"},
             {"Mini Cooper", "23800", "0"},
             {"Peugeot 208", "18650", "0"},
             {"Renault Clio", "17990.9", "0"},
             {"Skoda Octavia", "26400", "1"},
             {"Toyota Yaris", "19300", "0"},
             {"Volkswagen Golf", "27850", "0"},
             {"Volvo V60", "44100", "0"}}};
}

Table customers()
{
    return {"customers.sqlite",
            "CREATE TABLE customers (Name TEXT PRIMARY KEY, City TEXT, Phone TEXT);"
            "CREATE INDEX ByCity ON customers (City COLLATE NOCASE);",
            {{"Abbott Ltd", "Leeds", "0113 496 0123"},
             {"Barker & Co", "York", "01904 960 441"},
             {"Carter Engineering", "Hull", "01482 960 729"},
             {"Dawson Foods", "Leeds", "0113 496 0871"},
             {"Ellis Printing", "Bradford", "01274 960 302"},
             {"Fletcher Bros", "Sheffield", "0114 496 0556"},
             {"Gibson Garden Centre", "Harrogate", "01423 960 118"},
             {"Hughes Haulage", "Wakefield", "01924 960 690"},
             {"Ingram Interiors", "York", "01904 960 217"},
             {"Jarvis Joinery", "Hull", "01482 960 835"},
             {"Kemp Kitchens", "Doncaster", "01302 960 473"},
             {"Lawson Legal", "Leeds", "0113 496 0990"},
             {"Marsh Motors", "Sheffield", "0114 496 0264"},
             {"Norris Nurseries", "Selby", "01757 960 381"},
             {"Owen Office Supplies", "Bradford", "01274 960 645"},
             {"Parker Plumbing", "Wakefield", "01924 960 152"},
             {"Quinn Quarries", "Skipton", "01756 960 907"},
             {"Reid Roofing", "Harrogate", "01423 960 536"},
             {"Shaw Stationers", "York", "01904 960 782"},
             {"Turner Textiles", "Halifax", "01422 960 349"}}};
}

// Two demonstration users whose passwords are drawn now, so that no password is built in.
Table users()
{
    std::random_device device;
    auto password = [&] {
        static const char letters[] = "abcdefghijkmnpqrstuvwxyz23456789";
        std::string word;
        for (int i = 0; i < 10; ++i) word += letters[device() % (sizeof letters - 1)];
        return word;
    };
    return {"users.sqlite",
            "CREATE TABLE users (Username TEXT PRIMARY KEY, Password TEXT);",
            {{"guest", password()}, {"manager", password()}},
            true};
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The library's methods: each block ";|BeginMethod|OBJECT|tkNAME|" opens with its description
// lines ("; TEXT"), then "method tkNAME(…) [Type]", whose parameters may run over several lines.
std::string methodTable(const std::string& librarySource, Table& table, std::string& error)
{
    std::ifstream in(librarySource);
    if (!in) return error = "cannot read " + librarySource;
    table = {"pellam.sqlite", "CREATE TABLE pellam (MethodName TEXT PRIMARY KEY, Syntax TEXT, Description TEXT);", {}};
    std::string line, name, description, syntax;
    enum { Outside, Describing, Declaring } state = Outside;
    while (std::getline(in, line)) {
        if (line.rfind(";|BeginMethod|", 0) == 0) {
            const size_t end = line.find('|', line.find('|', 14) + 1);
            const size_t start = line.find('|', 14) + 1;
            name = end == std::string::npos ? "" : line.substr(start, end - start);
            state = name.rfind("tk", 0) == 0 ? Describing : Outside;
            description.clear();
            syntax.clear();
            continue;
        }
        if (state == Describing) {
            const std::string text = trimmed(line);
            if (text.rfind(";", 0) == 0) {
                const std::string words = trimmed(text.substr(1));
                if (!words.empty()) description += (description.empty() ? "" : " ") + words;
            } else if (text.rfind("method ", 0) == 0) {
                syntax = trimmed(text.substr(7));
                state = Declaring;
            }
        } else if (state == Declaring) {
            syntax += " " + trimmed(line);
        }
        if (state == Declaring) {
            int depth = 0;
            bool closed = false;
            for (char c : syntax) {
                if (c == '(') ++depth;
                if (c == ')' && --depth == 0) closed = true;
            }
            if (closed) {
                table.rows.push_back({name, syntax, description});
                state = Outside;
            }
        }
    }
    if (table.rows.empty()) error = librarySource + ": no method blocks";
    return error;
}

}  // namespace

std::string makeDemoTables(const std::string& folder, const std::string& librarySource)
{
    std::string error = makeStockDatabase(folder + "/stock.sqlite", kStockRows);
    if (!error.empty()) return folder + "/stock.sqlite: " + error;
    Table methods;
    if (!methodTable(librarySource, methods, error).empty()) return error;
    for (const Table& table : {cars(), customers(), users(), methods}) {
        error = writeTable(folder + "/" + table.file, table);
        if (!error.empty()) return error;
    }
    return "";
}

}  // namespace pellam::host
