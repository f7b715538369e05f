// ParadoxTable: a Paradox table file (.db) as a Table, read through pxlib after its header and
// block chain were checked (paradox_format.h). The order is the file's own: a keyed table keeps
// its records in key order, which is its primary key's order; a table without a key is in the
// order its records are stored. Records are found by their block, so a position costs one read;
// seeks are binary searches on the key. Secondary indexes (.Xnn, .Ynn) are not read: a table has
// only its primary key as an index. A change that keeps a record's key is written over the record
// in the file; other edits write the whole table again through a temporary file and a rename
// (paradox_file.h); either only after checking that no other program changed it meanwhile.
// Memo fields read whole from the table's blob file (paradox_memo.h); an edit that sets a memo
// writes the table and its blob file again together.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/paradox_doc.h"
#include "tables/paradox_format.h"
#include "tables/paradox_memo.h"
#include "tables/paradox_values.h"
#include "tables/table.h"

namespace pellam::tables {

class ParadoxTable : public Table {
public:
    // The table in that file; null and a one-line error when it is missing or not a readable
    // Paradox table.
    static std::unique_ptr<ParadoxTable> open(const std::string& path, std::string& error);
    ~ParadoxTable() override;

    const std::string& name() const override { return name_; }
    const std::vector<Field>& fields() const override { return fields_; }
    const std::vector<Index>& indexes() const override { return indexes_; }
    Status setOrder(const std::string& indexName) override;
    const Index& order() const override { return indexes_.empty() ? recordOrder_ : indexes_.front(); }
    int64_t count() const override { return layout_.records; }
    std::optional<RecordId> recordAt(int64_t position) const override;
    std::optional<int64_t> positionOf(RecordId record) override;
    std::optional<int64_t> seek(const std::string& value, SeekMode mode, bool ignoreCase) override;
    Status read(RecordId record, std::vector<std::string>& values) override;
    Status update(RecordId record, const FieldValues& values) override;
    Status insert(const FieldValues& values, RecordId& record) override;
    Status remove(RecordId record) override;

    // Whether the file is no longer the one this table read (another program wrote it).
    bool changedOnDisk() const;

private:
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        int64_t modified = 0;  // nanoseconds
        bool operator==(const FileStamp&) const = default;
    };
    static bool stampOf(const std::string& path, FileStamp& stamp);

    ParadoxTable() = default;
    Status load();
    void closeFile();
    // The raw bytes of the record at a 0-based position; null when it cannot be read.
    const char* rawAt(int64_t position);
    std::string fieldText(int64_t position, size_t field);
    // The first 0-based position whose first key field is not less than the key.
    std::optional<int64_t> lowerBound(const paradox::SortKey& key);
    std::optional<int64_t> seekIgnoringCase(const std::string& value);
    Status readAll(std::vector<std::string>& records);
    // The new memos of a change: field number and stored bytes.
    using MemoChanges = std::vector<std::pair<size_t, std::string>>;
    Status applyValues(const FieldValues& values, std::string& record, MemoChanges& memos) const;
    // The values of every record's blob fields, for writing the blob file again.
    Status readBlobValues(const std::vector<std::string>& records, paradox::BlobValues& values);
    std::vector<paradox::SortKey> keyOf(const std::string& record) const;
    // Where a record with that key goes among `records` (in key order), or a key violation.
    Status placeFor(const std::vector<std::string>& records, const std::string& record, size_t& at) const;
    Status writeBack(std::vector<std::string> records, std::vector<RecordId> ids, const paradox::BlobValues* blobs = nullptr);
    // Writes one record over the one at a 0-based position, in the file itself.
    Status overwrite(int64_t position, const std::string& record);
    void materializeIds();

    std::string path_;
    std::string name_;
    std::string header_;
    paradox::Layout layout_;
    std::unique_ptr<paradox::PxDocument> doc_;
    int fd_ = -1;
    FileStamp stamp_;
    std::string blobPath_;                     // set when the table has blob fields
    std::unique_ptr<paradox::BlobFile> blobs_;  // null while there is no blob file
    FileStamp blobStamp_;                      // all zero while there is no blob file
    std::vector<Field> fields_;
    std::vector<Index> indexes_;  // the primary key, when the table is keyed
    Index recordOrder_;
    std::vector<size_t> offsets_;  // of each field in a record
    // Record ids by position; empty while every id is its position (until the first edit).
    std::vector<RecordId> ids_;
    std::unordered_map<RecordId, int64_t> positions_;  // 0-based, when ids_ is set
    RecordId nextId_ = 1;
    int64_t cachedBlock_ = -1;
    std::string block_;
};

}  // namespace pellam::tables
