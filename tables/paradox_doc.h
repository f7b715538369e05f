// PxDocument: one pxlib document and the FILE it reads or writes, freed together with the blob
// file pxlib was given; pxlib's errors are kept as the last message instead of being printed.
#pragma once

#include <cstdio>
#include <string>

struct px_doc;

namespace pellam::tables::paradox {

// Frees the blob file object of a document and the stream it owns (pxlib's own close keeps the
// object and its list of blocks).
void releaseBlob(px_doc* doc);

class PxDocument {
public:
    PxDocument();
    ~PxDocument();
    PxDocument(const PxDocument&) = delete;
    PxDocument& operator=(const PxDocument&) = delete;

    px_doc* get() const { return doc_; }
    // Opens a table file for reading through pxlib (its header and field list); values read as
    // UTF-8 and written from UTF-8 in the table's code page. False, with error() set, on failure.
    bool openForReading(const std::string& path);
    // The same for a file already open (read through a descriptor of its own), so that pxlib
    // reads the very file that was checked.
    bool openForReading(int fd);
    // Takes a FILE that a created document writes to; it is closed with the document.
    void adoptFile(FILE* file) { file_ = file; }
    FILE* file() const { return file_; }
    const std::string& error() const { return error_; }
    // Converts values between UTF-8 and the table's code page (once a header is there).
    void useUtf8();

private:
    static void onError(px_doc* doc, int level, const char* message, void* self);
    px_doc* doc_ = nullptr;
    FILE* file_ = nullptr;
    std::string error_;
};

}  // namespace pellam::tables::paradox
