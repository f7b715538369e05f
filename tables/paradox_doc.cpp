// PxDocument: pxlib's document with a quiet error handler.
#include "tables/paradox_doc.h"

#include <fcntl.h>
#include <unistd.h>

#include "tables/pxlib.h"

namespace pellam::tables::paradox {

PxDocument::PxDocument()
{
    doc_ = PX_new3(&PxDocument::onError, nullptr, nullptr, nullptr, this);
}

void releaseBlob(px_doc* doc)
{
    pxblob_t* blob = doc ? doc->px_blob : nullptr;
    if (!blob) return;
    if (blob->mb_stream && !blob->mb_stream->close) {
        // A stream pxlib does not own: only its bookkeeping is freed here.
        doc->free(doc, blob->mb_stream);
        blob->mb_stream = nullptr;
        if (blob->mb_head) doc->free(doc, blob->mb_head);
        blob->mb_head = nullptr;
    }
    if (blob->blocklist) doc->free(doc, blob->blocklist);
    blob->blocklist = nullptr;
    PX_delete_blob(blob);
    doc->px_blob = nullptr;
}

PxDocument::~PxDocument()
{
    releaseBlob(doc_);
    if (doc_) PX_delete(doc_);
    if (file_) std::fclose(file_);
}

void PxDocument::onError(px_doc*, int level, const char* message, void* self)
{
    if (level == PX_Warning || self == nullptr) return;
    static_cast<PxDocument*>(self)->error_ = message ? message : "pxlib error";
}

bool PxDocument::openForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = "cannot open " + path;
        return false;
    }
    const bool opened = openForReading(fd);
    ::close(fd);
    return opened;
}

bool PxDocument::openForReading(int fd)
{
    if (!doc_) {
        error_ = "out of memory";
        return false;
    }
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    file_ = own >= 0 ? ::fdopen(own, "rb") : nullptr;
    if (!file_) {
        if (own >= 0) ::close(own);
        error_ = "cannot read the table file";
        return false;
    }
    std::rewind(file_);
    if (PX_open_fp(doc_, file_) < 0) {
        if (error_.empty()) error_ = "pxlib cannot read the table file";
        return false;
    }
    useUtf8();
    return true;
}

void PxDocument::useUtf8()
{
    // Without a converter for the table's code page, texts pass as they are stored.
    PX_set_targetencoding(doc_, "UTF-8");
    PX_set_inputencoding(doc_, "UTF-8");
    error_.clear();
}

}  // namespace pellam::tables::paradox
