// The sample stock table, made from a fixed pseudo-random sequence in one transaction.
#include "apps/sample_stock.h"

#include <sqlite3.h>

#include <cstdio>

namespace pellam::host {

namespace {

const char* const kAdjectives[] = {"Brass", "Steel", "Copper", "Plastic", "Rubber", "Oak", "Glass", "Nylon",
                                   "Heavy", "Light", "Small", "Large", "Red", "Blue", "Green", "Black"};
const char* const kThings[] = {"bolt", "washer", "hinge", "bracket", "pipe", "valve", "spring", "clamp",
                               "hook", "chain", "cable", "handle", "nut", "screw", "gasket", "pulley"};
const char* const kSuppliers[] = {"Acme Supplies", "Baxter & Sons", "Carlisle Hardware", "Dunmore Metals",
                                  "Eastgate Trading", "Fenwick Tools", "Granger Ltd", "Hollis Brothers"};

// A small linear congruential sequence: the same table every time.
struct Sequence {
    uint64_t state = 12345;
    uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
};

std::string run(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return "";
    std::string error = message != nullptr ? message : "SQLite error";
    sqlite3_free(message);
    return error;
}

}  // namespace

std::string makeStockDatabase(const std::string& path, int64_t rows)
{
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::string error = db != nullptr ? sqlite3_errmsg(db) : "cannot open " + path;
        sqlite3_close(db);
        return error;
    }
    std::string error = run(db,
                            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                            "CREATE TABLE stock (item TEXT PRIMARY KEY, description TEXT NOT NULL, price REAL,"
                            " quantity INTEGER, supplier TEXT);"
                            "BEGIN");
    sqlite3_stmt* insert = nullptr;
    if (error.empty() &&
        sqlite3_prepare_v2(db, "INSERT INTO stock VALUES (?1, ?2, ?3, ?4, ?5)", -1, &insert, nullptr) != SQLITE_OK)
        error = sqlite3_errmsg(db);
    Sequence random;
    for (int64_t i = 1; error.empty() && i <= rows; ++i) {
        char item[24];
        std::snprintf(item, sizeof item, "%07lld", static_cast<long long>(1000000 + i));
        char description[64];
        std::snprintf(description, sizeof description, "%s %s %u", kAdjectives[random.next() % 16],
                      kThings[random.next() % 16], random.next() % 1000);
        sqlite3_bind_text(insert, 1, item, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, description, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, (random.next() % 100000) / 100.0);
        sqlite3_bind_int(insert, 4, static_cast<int>(random.next() % 500));
        sqlite3_bind_text(insert, 5, kSuppliers[random.next() % 8], -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) error = sqlite3_errmsg(db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (error.empty())
        error = run(db,
                    "COMMIT;"
                    "CREATE INDEX ByDescription ON stock (description COLLATE NOCASE);"
                    "CREATE INDEX BySupplier ON stock (supplier COLLATE NOCASE);");
    sqlite3_close(db);
    return error;
}

}  // namespace pellam::host
