// Writing Paradox table files: a new table through pxlib's header writer, and any table's records
// written again in full blocks. Every write goes to a temporary file beside the table that is
// renamed over it once complete, so a failure leaves the old table as it was; a keyed table gets
// a primary index (.px) written by pxlib beside it, unless it needs more index levels than pxlib
// writes (two: some 640,000 records of the stock sample's 77-byte records and 7-byte key), when
// an old index is removed instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tables/paradox_format.h"
#include "tables/paradox_memo.h"
#include "tables/table.h"

namespace pellam::tables::paradox {

// Replaces the table at `path` by `header` (its counts set here) and `records` (raw records of
// layout.recordSize bytes, in the order they are to be stored). With `blobs`, the values of each
// record's blob fields, the table's blob file is written again too: the new one replaces the old
// just before the table does, and the old one is put back when the table cannot be replaced.
Status writeTableFile(const std::string& path, std::string header, const Layout& layout,
                      std::vector<std::string> records, const BlobValues* blobs = nullptr);

// The field of a new table: name, type code, and the length of alpha and bytes fields (BCD: the
// digits after the point; memo: the bytes of the memo the record keeps, 1 to 240).
struct NewField {
    std::string name;
    uint8_t code = kAlpha;
    int size = 0;
};

// Writes a new table at `path` (replacing one there) with `keyFields` leading key fields and the
// rows' display texts, one text per field; rows of a keyed table are stored in key order and a
// key that repeats is an error. A table with memo fields gets its blob file (NAME.mb) too.
Status createTable(const std::string& path, const std::vector<NewField>& fields, int keyFields,
                   const std::vector<std::vector<std::string>>& rows);

// The same with rows from a source that fills one row per call and returns false after the last;
// rows that come in key order are not sorted again.
using RowSource = std::function<bool(std::vector<std::string>& row)>;
Status createTable(const std::string& path, const std::vector<NewField>& fields, int keyFields, const RowSource& next);

}  // namespace pellam::tables::paradox
