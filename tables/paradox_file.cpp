// Writing table files: blocks laid out as the format has them (a head of next block, previous
// block and bytes used less one record, then the records), each block full but the last; the
// header as pxlib wrote it or as the table had it, with its counts set; pxlib's primary index
// when the table is small enough for pxlib's two index levels.
#include "tables/paradox_file.h"

#include <fcntl.h>
#include "tables/pxlib.h"
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>

#include "tables/paradox_doc.h"
#include "tables/paradox_memo.h"
#include "tables/paradox_values.h"

namespace pellam::tables::paradox {

namespace {

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string stemOf(const std::string& path)
{
    const std::string name = fileNameOf(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A temporary file beside `path`, removed unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path)
    {
        name_ = directoryOf(path) + "/." + fileNameOf(path) + ".XXXXXX";
        fd_ = mkstemp(name_.data());
        if (fd_ < 0) name_.clear();
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty() && !kept_) ::unlink(name_.c_str());
    }
    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // Gives the descriptor away (to a FILE).
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    bool finish(const std::string& target)
    {
        if (fd_ >= 0 && (::fsync(fd_) != 0 || ::close(fd_) != 0)) {
            fd_ = -1;
            return false;
        }
        fd_ = -1;
        if (::rename(name_.c_str(), target.c_str()) != 0) return false;
        kept_ = true;
        return true;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The mode the table had, else the one a new file gets.
mode_t modeFor(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The primary index beside a table: the name it has there (.PX or .px), else NAME.px.
std::string primaryIndexPath(const std::string& path)
{
    const std::string base = path.size() > 3 ? path.substr(0, path.size() - 3) : path;
    for (const char* ending : {".PX", ".px"})
        if (::access((base + ending).c_str(), F_OK) == 0) return base + ending;
    const bool upper = path.size() >= 3 && path.compare(path.size() - 3, 3, ".DB") == 0;
    return base + (upper ? ".PX" : ".px");
}

// Writes pxlib's primary index of the table file `table` into `index`. pxlib writes at most two
// levels of index blocks: `fits` is false, and nothing is written, for a table too large for that.
Status writePrimaryIndex(const std::string& table, const Layout& layout, int64_t dataBlocks, TemporaryFile& index,
                         bool& fits)
{
    fits = true;
    PxDocument db;
    if (!db.openForReading(table)) return Status::failure("cannot read the new table back: " + db.error());
    PxDocument px;
    FILE* file = fdopen(index.release(), "wb+");
    if (!file || !px.get()) return Status::failure("cannot write the primary index");
    px.adoptFile(file);
    auto* fields = static_cast<pxfield_t*>(std::calloc(static_cast<size_t>(layout.keyFields), sizeof(pxfield_t)));
    if (!fields) return Status::failure("out of memory");
    for (int i = 0; i < layout.keyFields; ++i) {
        const FieldInfo& f = layout.fields[static_cast<size_t>(i)];
        fields[i].px_fname = strdup(f.name.c_str());
        fields[i].px_ftype = static_cast<char>(f.code);
        fields[i].px_flen = f.length;
        fields[i].px_fdc = f.decimals;
    }
    if (PX_create_fp(px.get(), fields, layout.keyFields, file, pxfFileTypPrimIndex) < 0)
        return Status::failure("cannot write the primary index: " + px.error());
    float blockKilobytes = 0;
    PX_get_value(px.get(), "maxtablesize", &blockKilobytes);
    const int64_t perBlock = (static_cast<int64_t>(blockKilobytes) * 1024 - kBlockHeadSize) / PX_get_recordsize(px.get());
    if (perBlock <= 0 || (dataBlocks > perBlock && (dataBlocks + perBlock - 1) / perBlock > perBlock)) {
        fits = false;
        return Status{};
    }
    if (PX_write_primary_index(db.get(), px.get()) < 0) return Status::failure("cannot write the primary index: " + px.error());
    return Status{};
}

}  // namespace

Status writeTableFile(const std::string& path, std::string header, const Layout& layout,
                      std::vector<std::string> records, const BlobValues* blobs)
{
    const int64_t perBlock = layout.recordsPerBlock();
    const int64_t blocks = (static_cast<int64_t>(records.size()) + perBlock - 1) / perBlock;
    if (blocks > 65535)
        return Status::failure("a Paradox table of " + std::to_string(layout.recordSize) + "-byte records holds at most " +
                               std::to_string(65535 * perBlock) + " records");
    header.resize(static_cast<size_t>(layout.headerSize), '\0');
    setBlockCounts(header, static_cast<int64_t>(records.size()), static_cast<int>(blocks));

    // The blob file first: it sets the records' pointers to the values.
    const std::string blobPath = blobFilePath(path);
    std::unique_ptr<TemporaryFile> blobFile;
    if (blobs) {
        blobFile = std::make_unique<TemporaryFile>(blobPath);
        if (!blobFile->ok()) return Status::failure("cannot write beside " + blobPath + ": " + std::strerror(errno));
        ::fchmod(blobFile->fd(), modeFor(blobPath));
        if (Status s = writeBlobFile(blobFile->fd(), layout, records, *blobs); !s.ok())
            return Status::failure(blobPath + ": " + s.error);
    }

    TemporaryFile db(path);
    if (!db.ok()) return Status::failure("cannot write beside " + path + ": " + std::strerror(errno));
    ::fchmod(db.fd(), modeFor(path));
    bool written = writeAll(db.fd(), header.data(), header.size());
    std::string block(static_cast<size_t>(layout.blockSize), '\0');
    for (int64_t b = 0; written && b < blocks; ++b) {
        const int64_t first = b * perBlock;
        const int64_t count = std::min<int64_t>(perBlock, static_cast<int64_t>(records.size()) - first);
        std::fill(block.begin(), block.end(), '\0');
        const unsigned next = b + 1 < blocks ? static_cast<unsigned>(b + 2) : 0;
        const unsigned prev = static_cast<unsigned>(b);
        const unsigned used = static_cast<unsigned>((count - 1) * layout.recordSize) & 0xFFFF;
        const unsigned char head[kBlockHeadSize] = {static_cast<unsigned char>(next & 0xFF), static_cast<unsigned char>(next >> 8),
                                                    static_cast<unsigned char>(prev & 0xFF), static_cast<unsigned char>(prev >> 8),
                                                    static_cast<unsigned char>(used & 0xFF), static_cast<unsigned char>(used >> 8)};
        std::memcpy(block.data(), head, sizeof head);
        for (int64_t i = 0; i < count; ++i) {
            const std::string& record = records[static_cast<size_t>(first + i)];
            if (record.size() != static_cast<size_t>(layout.recordSize)) return Status::failure("a record has the wrong size");
            std::memcpy(block.data() + kBlockHeadSize + i * layout.recordSize, record.data(), record.size());
        }
        written = writeAll(db.fd(), block.data(), block.size());
    }
    if (!written || ::fsync(db.fd()) != 0) return Status::failure("cannot write " + path + ": " + std::strerror(errno));

    if (layout.keyFields > 0) {
        const std::string indexPath = primaryIndexPath(path);
        if (records.empty()) {
            ::unlink(indexPath.c_str());  // an empty table has no index blocks
        } else {
            TemporaryFile index(indexPath);
            if (!index.ok()) return Status::failure("cannot write beside " + indexPath + ": " + std::strerror(errno));
            ::fchmod(index.fd(), modeFor(indexPath));
            bool fits = true;
            if (Status s = writePrimaryIndex(db.name(), layout, blocks, index, fits); !s.ok()) return s;
            if (!fits) ::unlink(indexPath.c_str());  // an index of the old records would mislead
            else if (!index.finish(indexPath)) return Status::failure("cannot write " + indexPath + ": " + std::strerror(errno));
        }
    }
    if (!blobFile) {
        if (!db.finish(path)) return Status::failure("cannot write " + path + ": " + std::strerror(errno));
        return Status{};
    }
    // The old blob file stays reachable under a second name until the table is replaced.
    const std::string kept = blobFile->name() + ".old";
    const bool hadBlobFile = ::access(blobPath.c_str(), F_OK) == 0;
    if (hadBlobFile && ::link(blobPath.c_str(), kept.c_str()) != 0)
        return Status::failure("cannot keep " + blobPath + " while it is replaced: " + std::strerror(errno) + "; nothing was written");
    if (!blobFile->finish(blobPath)) {
        const std::string problem = std::strerror(errno);
        if (hadBlobFile) ::unlink(kept.c_str());
        return Status::failure("cannot write " + blobPath + ": " + problem + "; nothing was written");
    }
    if (!db.finish(path)) {
        const std::string problem = std::strerror(errno);
        if (hadBlobFile) ::rename(kept.c_str(), blobPath.c_str());
        else ::unlink(blobPath.c_str());
        return Status::failure("cannot write " + path + ": " + problem + "; the table is as it was");
    }
    if (hadBlobFile) ::unlink(kept.c_str());
    return Status{};
}

Status createTable(const std::string& path, const std::vector<NewField>& fields, int keyFields,
                   const std::vector<std::vector<std::string>>& rows)
{
    size_t next = 0;
    return createTable(path, fields, keyFields, [&](std::vector<std::string>& row) {
        if (next >= rows.size()) return false;
        row = rows[next++];
        return true;
    });
}

Status createTable(const std::string& path, const std::vector<NewField>& newFields, int keyFields, const RowSource& nextRow)
{
    if (newFields.empty() || newFields.size() > 255) return Status::failure("a Paradox table has 1 to 255 fields");
    if (keyFields < 0 || static_cast<size_t>(keyFields) > newFields.size())
        return Status::failure("the key takes " + std::to_string(keyFields) + " of " + std::to_string(newFields.size()) + " fields");
    std::vector<FieldInfo> fields;
    for (const NewField& f : newFields) {
        FieldInfo info{f.name, f.code, fixedLength(f.code), 0};
        if (f.name.empty() || f.name.size() > 25) return Status::failure("a field name has 1 to 25 characters: \"" + f.name + "\"");
        for (const FieldInfo& before : fields)
            if (strcasecmp(before.name.c_str(), f.name.c_str()) == 0) return Status::failure("the field name " + f.name + " repeats");
        switch (f.code) {
        case kAlpha:
            if (f.size < 1 || f.size > 255) return Status::failure("the alpha field " + f.name + " needs a length of 1 to 255");
            info.length = f.size;
            break;
        case kBcd:
            if (f.size < 0 || f.size > 32) return Status::failure("the BCD field " + f.name + " has 0 to 32 decimals");
            info.decimals = f.size;
            break;
        case kMemo:
            if (f.size < 1 || f.size > 240) return Status::failure("the memo field " + f.name + " keeps 1 to 240 bytes in the record");
            if (static_cast<int>(fields.size()) < keyFields) return Status::failure("the memo field " + f.name + " cannot be in the key");
            info.length = f.size + 10;
            break;
        case kDate: case kShort: case kLong: case kCurrency: case kNumber: case kLogical: case kTime:
        case kTimestamp: case kAutoInc:
            break;
        default:
            return Status::failure(std::string("this host cannot write ") + codeName(f.code) + " fields (" + f.name + ")");
        }
        fields.push_back(info);
    }
    const int recordSize = std::accumulate(fields.begin(), fields.end(), 0, [](int sum, const FieldInfo& f) { return sum + f.length; });

    // pxlib writes the header of the new table into a file of its own.
    TemporaryFile headerFile(path);
    if (!headerFile.ok()) return Status::failure("cannot write beside " + path + ": " + std::strerror(errno));
    std::vector<std::string> records;
    const bool withBlobs = std::any_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return isBlobCode(f.code); });
    BlobValues blobs;
    {
        PxDocument doc;
        FILE* file = fdopen(::dup(headerFile.fd()), "wb+");
        if (!file || !doc.get()) return Status::failure("cannot write " + path);
        doc.adoptFile(file);
        auto* pxFields = static_cast<pxfield_t*>(std::calloc(fields.size(), sizeof(pxfield_t)));
        if (!pxFields) return Status::failure("out of memory");
        for (size_t i = 0; i < fields.size(); ++i) {
            pxFields[i].px_fname = strdup(fields[i].name.c_str());
            pxFields[i].px_ftype = static_cast<char>(fields[i].code);
            pxFields[i].px_flen = fields[i].length;
            pxFields[i].px_fdc = fields[i].decimals;
        }
        if (PX_create_fp(doc.get(), pxFields, static_cast<int>(fields.size()), file,
                         keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) < 0)
            return Status::failure("pxlib cannot create " + path + ": " + doc.error());
        if (keyFields > 0) PX_set_value(doc.get(), "numprimkeys", static_cast<float>(keyFields));
        const std::string stem = stemOf(path);
        PX_set_parameter(doc.get(), "tablename", stem.c_str());
        doc.useUtf8();

        auto keysOf = [&](const std::string& record) {
            std::vector<SortKey> key;
            size_t at = 0;
            for (int k = 0; k < keyFields; ++k) {
                key.push_back(sortKeyOf(doc.get(), fields[static_cast<size_t>(k)], record.data() + at));
                at += static_cast<size_t>(fields[static_cast<size_t>(k)].length);
            }
            return key;
        };
        auto compareKeys = [&](const std::vector<SortKey>& a, const std::vector<SortKey>& b) {
            for (size_t k = 0; k < a.size(); ++k)
                if (int c = compareSortKeys(a[k], b[k]); c != 0) return c;
            return 0;
        };
        bool inOrder = true;
        std::vector<SortKey> previous;
        std::vector<std::string> row;
        for (size_t r = 0; nextRow(row); ++r) {
            if (row.size() != fields.size())
                return Status::failure("row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) + " values for " +
                                       std::to_string(fields.size()) + " fields");
            std::string record(static_cast<size_t>(recordSize), '\0');
            if (withBlobs) blobs.emplace_back(fields.size());
            size_t at = 0;
            for (size_t i = 0; i < fields.size(); ++i) {
                // A memo goes to the blob file, which sets the record's part when it is written.
                Status s = isMemoCode(fields[i].code) ? memoBytes(doc.get(), fields[i], row[i], blobs.back()[i])
                                                       : encodeField(doc.get(), fields[i], row[i], record.data() + at);
                if (!s.ok()) return Status::failure("row " + std::to_string(r + 1) + ": " + s.error);
                at += static_cast<size_t>(fields[i].length);
            }
            if (keyFields > 0 && inOrder) {
                std::vector<SortKey> key = keysOf(record);
                if (r > 0 && compareKeys(previous, key) >= 0) inOrder = false;
                previous = std::move(key);
            }
            records.push_back(std::move(record));
        }
        if (keyFields > 0 && !inOrder) {
            // Key order, each key once.
            std::vector<std::vector<SortKey>> keys(records.size());
            for (size_t r = 0; r < records.size(); ++r) keys[r] = keysOf(records[r]);
            auto compare = [&](size_t a, size_t b) { return compareKeys(keys[a], keys[b]); };
            std::vector<size_t> order(records.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(a, b) < 0; });
            for (size_t i = 1; i < order.size(); ++i)
                if (compare(order[i - 1], order[i]) == 0)
                    return Status::failure("Key violation: rows " + std::to_string(order[i - 1] + 1) + " and " +
                                           std::to_string(order[i] + 1) + " have the same key");
            std::vector<std::string> sorted;
            sorted.reserve(records.size());
            for (size_t i : order) sorted.push_back(std::move(records[i]));
            records = std::move(sorted);
            if (withBlobs) {
                BlobValues sortedBlobs;
                sortedBlobs.reserve(blobs.size());
                for (size_t i : order) sortedBlobs.push_back(std::move(blobs[i]));
                blobs = std::move(sortedBlobs);
            }
        }
    }

    // The header pxlib wrote, checked as any table's header is.
    const off_t length = ::lseek(headerFile.fd(), 0, SEEK_END);
    std::string header(static_cast<size_t>(std::max<off_t>(length, 0)), '\0');
    if (length <= 0 || ::pread(headerFile.fd(), header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
        return Status::failure("pxlib wrote no header for " + path);
    Layout layout;
    const ReadAt noBlocks = [](void*, int64_t, void*, size_t) { return false; };
    if (Status s = readLayout(header, length, noBlocks, nullptr, layout); !s.ok()) return s;
    return writeTableFile(path, header, layout, std::move(records), withBlobs ? &blobs : nullptr);
}

}  // namespace pellam::tables::paradox
