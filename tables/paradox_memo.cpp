// Blob files: 4 KB blocks, the first a header (type 0); a value longer than 2 KB has blocks of its
// own (type 2: type, block count, length, modification number, then the bytes), shorter ones
// share a block (type 3) whose table of 64 five-byte entries gives each value's start and length
// in 16-byte units. A record's blob field ends in ten bytes: the block's offset with the entry's
// number in its low byte (0xFF for a type 2 block), the value's length, a modification number.
#include "tables/paradox_memo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tables/paradox_doc.h"
#include "tables/paradox_format.h"
#include "tables/pxlib.h"

// pxlib's own opening of a blob file lists its blocks into a stack buffer too small for the
// header it reads (and aborts); a blob file is opened here with the parts it is made of, which
// pxlib exports without declaring them.
extern "C" {
pxstream_t* px_stream_new_file(pxdoc_t* doc, int mode, int close, FILE* fp);
mbhead_t* get_mb_head(pxblob_t* blob, pxstream_t* stream);
size_t px_mb_read(pxblob_t* blob, pxstream_t* stream, size_t size, void* buffer);
int px_mb_seek(pxblob_t* blob, pxstream_t* stream, long offset, int whence);
long px_mb_tell(pxblob_t* blob, pxstream_t* stream);
size_t px_mb_write(pxblob_t* blob, pxstream_t* stream, size_t size, void* buffer);
}

namespace pellam::tables::paradox {

namespace {

// Gives pxlib's document a blob file to read from `stream`, which it then owns.
bool attachBlobStream(px_doc* doc, FILE* stream)
{
    pxblob_t* blob = PX_new_blob(doc);
    if (!blob) return false;
    blob->mb_stream = px_stream_new_file(doc, pxfFileRead, 1, stream);
    if (!blob->mb_stream) return false;
    blob->read = px_mb_read;
    blob->seek = px_mb_seek;
    blob->tell = px_mb_tell;
    blob->write = px_mb_write;
    blob->mb_head = get_mb_head(blob, blob->mb_stream);
    return blob->mb_head != nullptr;
}

constexpr int64_t kBlobBlock = 4096;
constexpr int kTailSize = 10;                 // offset, length and modification number
constexpr int kSingleHeadSize = 9;            // of a type 2 block
constexpr int kTableStart = 12;               // of a type 3 block's entries
constexpr int kTableEntries = 64;
constexpr int kEntrySize = 5;
constexpr int64_t kMaxValue = 65535 * kBlobBlock - kSingleHeadSize;  // a type 2 block counts to 65535

uint32_t le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string owned(px_doc* doc, char* text)
{
    std::string result = text ? text : "";
    if (text) doc->free(doc, text);
    return result;
}

}  // namespace

bool isBlobCode(uint8_t code)
{
    return code == kMemo || code == kFormattedMemo || code == kBlob || code == kOle || code == kGraphic;
}

bool isMemoCode(uint8_t code)
{
    return code == kMemo || code == kFormattedMemo;
}

bool hasBlobFields(const Layout& layout)
{
    for (const FieldInfo& f : layout.fields)
        if (isBlobCode(f.code)) return true;
    return false;
}

std::string blobFilePath(const std::string& tablePath)
{
    const std::string base = tablePath.size() > 3 ? tablePath.substr(0, tablePath.size() - 3) : tablePath;
    for (const char* ending : {".MB", ".mb"})
        if (::access((base + ending).c_str(), F_OK) == 0) return base + ending;
    const bool upper = tablePath.size() >= 3 && tablePath.compare(tablePath.size() - 3, 3, ".DB") == 0;
    return base + (upper ? ".MB" : ".mb");
}

std::unique_ptr<BlobFile> BlobFile::open(const std::string& path, px_doc* doc, std::string& error)
{
    std::unique_ptr<BlobFile> file(new BlobFile);
    file->path_ = path;
    file->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file->fd_ < 0) {
        error = "cannot read the memo file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    auto refuse = [&](const std::string& why) {
        error = "the memo file " + path + " is not a sound Paradox memo file: " + why;
        return nullptr;
    };
    struct stat st {};
    if (::fstat(file->fd_, &st) != 0 || !S_ISREG(st.st_mode)) return refuse("not a file");
    file->size_ = st.st_size;
    if (file->size_ < kBlobBlock) return refuse("it is shorter than its header block");
    if (file->size_ % kBlobBlock != 0) return refuse("its size is not a whole number of 4 KB blocks");
    unsigned char type = 0xFF;
    if (!preadAll(file->fd_, 0, &type, 1) || type != 0) return refuse("its first block is not a header");

    // pxlib reads the very file that was checked, through a descriptor of its own.
    const int own = ::fcntl(file->fd_, F_DUPFD_CLOEXEC, 0);
    FILE* stream = own >= 0 ? ::fdopen(own, "rb") : nullptr;
    if (!stream) {
        if (own >= 0) ::close(own);
        return refuse("it cannot be read");
    }
    releaseBlob(doc);
    if (!attachBlobStream(doc, stream)) {
        const bool owned = doc->px_blob && doc->px_blob->mb_stream;
        releaseBlob(doc);
        if (!owned) std::fclose(stream);
        return refuse("pxlib cannot read it");
    }
    return file;
}

BlobFile::~BlobFile()
{
    if (fd_ >= 0) ::close(fd_);
}

Status BlobFile::checkPointer(const FieldInfo& field, const char* data) const
{
    auto damaged = [&](const std::string& why) {
        return Status::failure("the memo file " + path_ + " is damaged: the " + codeName(field.code) + " field " + field.name +
                               " " + why);
    };
    const auto* tail = reinterpret_cast<const unsigned char*>(data) + field.length - kTailSize;
    const uint32_t pointer = le32(tail);
    const uint32_t size = le32(tail + 4);
    const unsigned index = pointer & 0xFF;
    const int64_t offset = pointer & 0xFFFFFF00u;
    if (offset == 0 || offset % kBlobBlock != 0) return damaged("points between blocks");
    if (offset + kBlobBlock > size_) return damaged("points past the end of the file");
    unsigned char head[kTableStart];
    if (!preadAll(fd_, offset, head, sizeof head)) return damaged("points to a block that cannot be read");
    if (head[0] == 2) {
        const int64_t blocks = head[1] | (head[2] << 8);
        if (index != 0xFF) return damaged("points into a block of one value with an entry number");
        if (le32(head + 3) != size) return damaged("has a length its block does not have");
        if (blocks < 1 || offset + blocks * kBlobBlock > size_ || kSingleHeadSize + static_cast<int64_t>(size) > blocks * kBlobBlock)
            return damaged("points to a value that runs past its blocks");
        return Status{};
    }
    if (head[0] == 3) {
        if (index >= kTableEntries) return damaged("points past the table of a shared block");
        unsigned char entry[kEntrySize];
        if (!preadAll(fd_, offset + kTableStart + index * kEntrySize, entry, sizeof entry))
            return damaged("points to an entry that cannot be read");
        const int64_t start = static_cast<int64_t>(entry[0]) * 16;
        if (entry[0] == 0 || entry[1] == 0 || entry[4] < 1 || entry[4] > 16)
            return damaged("points to an empty entry of a shared block");
        if ((static_cast<int64_t>(entry[1]) - 1) * 16 + entry[4] != size) return damaged("has a length its entry does not have");
        if (start < kTableStart + kTableEntries * kEntrySize || start + size > kBlobBlock)
            return damaged("points to a value outside its shared block");
        return Status{};
    }
    return damaged("points to a block of type " + std::to_string(head[0]));
}

Status blobValue(px_doc* doc, const FieldInfo& field, const char* data, const BlobFile* file, const std::string& blobPath,
                 std::string& value)
{
    value.clear();
    const int leader = field.length - kTailSize;
    const uint32_t size = le32(reinterpret_cast<const unsigned char*>(data) + leader + 4);
    if (size == 0) return Status{};
    if (size <= static_cast<uint32_t>(leader)) {
        value.assign(data, size);
        return Status{};
    }
    if (field.code == kGraphic) return Status::failure("this host does not read graphic fields (" + field.name + ")");
    if (!file) return Status::failure("the memo file " + blobPath + " is missing; the field " + field.name + " has its value there");
    if (size > kMaxValue) return Status::failure("the memo file " + blobPath + " is damaged: the field " + field.name + " is too long");
    if (Status s = file->checkPointer(field, data); !s.ok()) return s;
    int modification = 0;
    int read = 0;
    char* bytes = nullptr;
    const int got = PX_get_data_blob(doc, data, field.length, &modification, &read, &bytes);
    if (got <= 0 || !bytes || read != static_cast<int>(size)) {
        if (bytes) doc->free(doc, bytes);
        return Status::failure("pxlib cannot read the field " + field.name + " from the memo file " + blobPath);
    }
    value.assign(bytes, static_cast<size_t>(read));
    doc->free(doc, bytes);
    return Status{};
}

std::string memoText(px_doc* doc, const std::string& bytes)
{
    if (bytes.empty()) return "";
    // pxlib looks at the byte after the last before it stops: a NUL is there.
    std::vector<char> copy(bytes.begin(), bytes.end());
    copy.push_back('\0');
    char* text = nullptr;
    if (PX_get_data_alpha(doc, copy.data(), static_cast<int>(bytes.size()), &text) >= 0) return owned(doc, text);
    // pxlib's buffer holds two bytes a character; a text that grows more is converted a byte at a time.
    std::string result;
    for (char c : bytes) {
        if (c == '\0') break;
        char one[2] = {c, '\0'};
        text = nullptr;
        PX_get_data_alpha(doc, one, 1, &text);
        result += owned(doc, text);
    }
    return result;
}

Status memoBytes(px_doc* doc, const FieldInfo& field, const std::string& text, std::string& bytes)
{
    auto refused = [&](const std::string& why) {
        return Status::failure("the value does not fit the " + std::string(codeName(field.code)) + " field " + field.name + ": " + why);
    };
    bytes.clear();
    if (text.empty()) return Status{};
    if (text.find('\0') != std::string::npos) return refused("it holds a NUL character");
    if (static_cast<int64_t>(text.size()) > kMaxValue) return refused("a memo holds at most " + std::to_string(kMaxValue) + " bytes");
    std::vector<char> buffer(text.size(), '\0');
    PX_put_data_alpha(doc, buffer.data(), static_cast<int>(buffer.size()), const_cast<char*>(text.c_str()));
    bytes.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    if (memoText(doc, bytes) != text) {
        bytes.clear();
        return refused("the table's code page cannot hold it");
    }
    return Status{};
}

Status writeBlobFile(int fd, const Layout& layout, std::vector<std::string>& records, const BlobValues& values)
{
    if (values.size() != records.size()) return Status::failure("the memo values do not match the records");
    for (const FieldInfo& f : layout.fields)
        if (f.code == kGraphic) return Status::failure("this host cannot write the memo file of a table with graphic fields (" + f.name + ")");
    PxDocument writer;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* stream = own >= 0 ? ::fdopen(own, "wb+") : nullptr;
    if (!stream || !writer.get()) {
        if (stream) std::fclose(stream);
        else if (own >= 0) ::close(own);
        return Status::failure("cannot write the memo file");
    }
    // pxlib's blob reads and writes look at the document's header (for its encryption): an
    // empty one, freed with the document, says there is none.
    px_doc* doc = writer.get();
    doc->px_head = static_cast<pxhead_t*>(doc->malloc(doc, sizeof(pxhead_t), "blob file writer"));
    if (!doc->px_head) {
        std::fclose(stream);
        return Status::failure("out of memory");
    }
    std::memset(doc->px_head, 0, sizeof(pxhead_t));
    pxblob_t* blob = PX_new_blob(doc);
    if (!blob || PX_create_blob_fp(blob, stream) < 0 || !blob->mb_stream) {
        releaseBlob(writer.get());
        std::fclose(stream);
        return Status::failure("pxlib cannot write the memo file: " + writer.error());
    }
    blob->mb_stream->close = 1;  // closed with the writer
    for (size_t r = 0; r < records.size(); ++r) {
        if (values[r].size() != layout.fields.size()) return Status::failure("the memo values do not match the fields");
        size_t at = 0;
        for (size_t i = 0; i < layout.fields.size(); ++i) {
            const FieldInfo& f = layout.fields[i];
            if (isBlobCode(f.code)) {
                char* field = records[r].data() + at;
                std::memset(field, 0, static_cast<size_t>(f.length));
                std::string value = values[r][i];
                if (static_cast<int64_t>(value.size()) > kMaxValue) return Status::failure("the value of " + f.name + " is too long");
                if (!value.empty() && PX_put_data_blob(writer.get(), field, f.length, value.data(), static_cast<int>(value.size())) < 0)
                    return Status::failure("pxlib cannot write the field " + f.name + " into the memo file: " + writer.error());
            }
            at += static_cast<size_t>(f.length);
        }
    }
    // pxlib leaves the last value's block short; a blob file is whole blocks.
    if (std::fflush(stream) != 0) return Status::failure("cannot write the memo file: " + std::string(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Status::failure("cannot write the memo file");
    const int64_t whole = (std::max<int64_t>(st.st_size, kBlobBlock) + kBlobBlock - 1) / kBlobBlock * kBlobBlock;
    if (::ftruncate(fd, whole) != 0) return Status::failure("cannot write the memo file: " + std::string(std::strerror(errno)));
    return Status{};
}

}  // namespace pellam::tables::paradox
