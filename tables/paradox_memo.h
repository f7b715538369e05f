// The blob file (.mb) beside a Paradox table, which holds memo, formatted memo and binary values
// longer than the part a record keeps. The file is outside input: its header and every block,
// offset and length a record points to are checked against the file's size before pxlib reads
// the value. A new blob file is written whole through pxlib, with every record's values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/paradox_format.h"
#include "tables/table.h"

struct px_doc;

namespace pellam::tables::paradox {

// Whether a field of that code keeps its value in the blob file.
bool isBlobCode(uint8_t code);
// Whether a field of that code holds text (memo and formatted memo).
bool isMemoCode(uint8_t code);
// Whether any field of the layout keeps its value in the blob file.
bool hasBlobFields(const Layout& layout);

// The blob file of a table: NAME.MB or NAME.mb when one is there, else the name a new one gets.
std::string blobFilePath(const std::string& tablePath);

class BlobFile {
public:
    // Opens and checks the blob file at `path` and gives it to pxlib for `doc` (the table's
    // document, opened for reading). Null and an error naming the file when it is not a sound
    // blob file.
    static std::unique_ptr<BlobFile> open(const std::string& path, px_doc* doc, std::string& error);
    ~BlobFile();
    BlobFile(const BlobFile&) = delete;
    BlobFile& operator=(const BlobFile&) = delete;

    const std::string& path() const { return path_; }

private:
    friend Status blobValue(px_doc*, const FieldInfo&, const char*, const BlobFile*, const std::string&, std::string&);
    BlobFile() = default;
    // Checks that the value the field's bytes point to lies whole inside a block of the file.
    Status checkPointer(const FieldInfo& field, const char* data) const;

    std::string path_;
    int fd_ = -1;
    int64_t size_ = 0;
};

// The stored bytes of a blob field's value (its bytes in the record start at `data`): from the
// record when it holds them all, else from the blob file, which must be there and sound. Errors
// name `blobPath`.
Status blobValue(px_doc* doc, const FieldInfo& field, const char* data, const BlobFile* file, const std::string& blobPath,
                 std::string& value);

// A memo's stored bytes as UTF-8 text, and text as the bytes in the table's code page (an error
// when the code page cannot hold it).
std::string memoText(px_doc* doc, const std::string& bytes);
Status memoBytes(px_doc* doc, const FieldInfo& field, const std::string& text, std::string& bytes);

// The values of the blob fields of each record, by record and field number (entries of other
// fields are unused).
using BlobValues = std::vector<std::vector<std::string>>;

// Writes a blob file into `file` (a new, empty file, left open) holding `values`, and sets each
// record's blob fields to point at them. Graphic fields are refused: pxlib writes them with the
// header of other blobs.
Status writeBlobFile(int fd, const Layout& layout, std::vector<std::string>& records, const BlobValues& values);

}  // namespace pellam::tables::paradox
