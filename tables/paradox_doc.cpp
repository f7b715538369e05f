// PxDocument: pxlib's document with a quiet error handler.
#include "tables/paradox_doc.h"

#include "tables/pxlib.h"

namespace pellam::tables::paradox {

PxDocument::PxDocument()
{
    doc_ = PX_new3(&PxDocument::onError, nullptr, nullptr, nullptr, this);
}

PxDocument::~PxDocument()
{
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
    if (!doc_) {
        error_ = "out of memory";
        return false;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error_ = "cannot open " + path;
        return false;
    }
    if (PX_open_fp(doc_, file_) < 0) {
        if (error_.empty()) error_ = "pxlib cannot read " + path;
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
