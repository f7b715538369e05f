// The sample stock table, made from a fixed pseudo-random sequence: in one SQLite transaction, or
// as a Paradox table through pxlib.
#include "apps/sample_stock.h"

#include <sqlite3.h>

#include <cstdio>

#include "tables/paradox_file.h"

namespace pellam::host {

namespace {

// Generates the rows of a sample stock table from one seeded number sequence and stores them as an
// SQLite database or a Paradox table. Each maker pulls rows one at a time from a StockRows of its
// own, which starts from the same fixed state. A row takes its numbers from that running sequence,
// so adding, dropping or moving a draw changes the rows after it as well. Both makers return an
// empty text on success and a message otherwise.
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
        // Unsigned arithmetic wraps at 64 bits, which is the sequence's modulus.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the upper 31 bits. The low bits of such a sequence repeat after short cycles,
        // which would show in the small remainders taken from it.
        return static_cast<uint32_t>(state >> 33);
    }
};

// The rows in item order: item, description, price, quantity, supplier.
class StockRows {
public:
    bool next(int64_t rows, std::string& item, std::string& description, double& price, int& quantity,
              const char*& supplier)
    {
        // i_ is raised first, so the first row is number 1, and a count of 0 or less gives no
        // rows. The outputs are left alone when it returns false.
        if (++i_ > rows) return false;
        char text[64];
        // Row 1 gives "1000001". The text has seven digits up to row 8999999, which fits the
        // Paradox item field and makes text order the same as number order.
        std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(1000000 + i_));
        item = text;
        // The divisors 16 here and 8 for the supplier are the lengths of the name lists and must
        // change with them. The longest text, such as "Plastic bracket 999", has 19 characters.
        std::snprintf(text, sizeof text, "%s %s %u", kAdjectives[random_.next() % 16], kThings[random_.next() % 16],
                      random_.next() % 1000);
        description = text;
        // A draw whose remainder is 12345 gives 123.45; prices run from 0 to 999.99.
        price = (random_.next() % 100000) / 100.0;
        quantity = static_cast<int>(random_.next() % 500);
        supplier = kSuppliers[random_.next() % 8];
        return true;
    }

private:
    Sequence random_;
    int64_t i_ = 0;
};

std::string run(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return "";
    // The message belongs to SQLite, so it is copied before it is freed; freeing null does
    // nothing.
    std::string error = message != nullptr ? message : "SQLite error";
    sqlite3_free(message);
    return error;
}

}  // namespace

std::string makeStockDatabase(const std::string& path, int64_t rows)
{
    // An old file would already hold the stock table and make CREATE TABLE fail. The result is
    // ignored because there may be no file to remove.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the message, so the text is
        // copied before the handle is closed.
        std::string error = db != nullptr ? sqlite3_errmsg(db) : "cannot open " + path;
        sqlite3_close(db);
        return error;
    }
    // Journal and sync are off for speed, at the price of recovery after a crash. The BEGIN stays
    // open so that the inserts share one transaction.
    std::string error = run(db,
                            "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                            "CREATE TABLE stock (item TEXT PRIMARY KEY, description TEXT NOT NULL, price REAL,"
                            " quantity INTEGER, supplier TEXT);"
                            "BEGIN");
    sqlite3_stmt* insert = nullptr;
    if (error.empty() &&
        sqlite3_prepare_v2(db, "INSERT INTO stock VALUES (?1, ?2, ?3, ?4, ?5)", -1, &insert, nullptr) != SQLITE_OK)
        error = sqlite3_errmsg(db);
    StockRows stock;
    std::string item, description;
    double price = 0;
    int quantity = 0;
    const char* supplier = nullptr;
    while (error.empty() && stock.next(rows, item, description, price, quantity, supplier)) {
        // SQLITE_TRANSIENT makes SQLite copy the texts, whose strings are reused for the next row;
        // supplier points to a literal that lives as long as the program.
        sqlite3_bind_text(insert, 1, item.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, price);
        sqlite3_bind_int(insert, 4, quantity);
        sqlite3_bind_text(insert, 5, supplier, -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) error = sqlite3_errmsg(db);
        // The statement must be reset before it can take new values for the next row.
        sqlite3_reset(insert);
    }
    // Finalizing comes before the close, which would be refused while a statement is open. It does
    // nothing if insert is still null after an error.
    sqlite3_finalize(insert);
    // The indexes are made after the rows, so each is built once and not updated at every insert.
    if (error.empty())
        error = run(db,
                    "COMMIT;"
                    "CREATE INDEX ByDescription ON stock (description COLLATE NOCASE);"
                    "CREATE INDEX BySupplier ON stock (supplier COLLATE NOCASE);");
    sqlite3_close(db);
    return error;
}

std::string makeStockParadoxTable(const std::string& path, int64_t rows)
{
    namespace px = tables::paradox;
    const std::vector<px::NewField> fields = {{"item", px::kAlpha, 7},
                                              {"description", px::kAlpha, 40},
                                              {"price", px::kNumber, 0},
                                              {"quantity", px::kShort, 0},
                                              {"supplier", px::kAlpha, 20}};
    StockRows stock;
    std::string item, description;
    double price = 0;
    int quantity = 0;
    const char* supplier = nullptr;
    char priceText[32];
    // The variables outside the lambda are refilled on each call, and a false ends the table.
    // Numbers are handed over as text, the price with two decimals, in the order of fields.
    const tables::Status status = px::createTable(path, fields, 1, [&](std::vector<std::string>& row) {
        if (!stock.next(rows, item, description, price, quantity, supplier)) return false;
        std::snprintf(priceText, sizeof priceText, "%.2f", price);
        row = {item, description, priceText, std::to_string(quantity), supplier};
        return true;
    });
    return status.error;
}

}  // namespace pellam::host
