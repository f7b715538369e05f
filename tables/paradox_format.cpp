// Checking a Paradox table's header and block chain. pxlib trusts every count and size it reads;
// this check makes sure that each one fits the file before pxlib is given it: the header and the
// field list fit the header size, the fields fill the record exactly, every block of the chain
// lies inside the file and is visited once, and the blocks hold the header's record count.
#include "tables/paradox_format.h"

#include <unistd.h>

#include <set>

namespace pellam::tables::paradox {

bool preadAll(int fd, int64_t offset, void* buffer, size_t size)
{
    char* out = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, offset);
        if (n <= 0) return false;
        out += n;
        offset += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

// Header offsets (little-endian).
constexpr size_t kRecordSize = 0x00;
constexpr size_t kHeaderSize = 0x02;
constexpr size_t kFileType = 0x04;
constexpr size_t kMaxTableSize = 0x05;
constexpr size_t kNumRecords = 0x06;
constexpr size_t kNextBlock = 0x0A;
constexpr size_t kFileBlocks = 0x0C;
constexpr size_t kFirstBlock = 0x0E;
constexpr size_t kLastBlock = 0x10;
constexpr size_t kNumFields = 0x21;
constexpr size_t kKeyFields = 0x23;
constexpr size_t kEncryption1 = 0x25;
constexpr size_t kFileVersion = 0x39;
constexpr size_t kMaxBlocks = 0x3A;
constexpr size_t kEncryption2 = 0x5C;
constexpr size_t kCommonHeaderEnd = 0x58;
constexpr size_t kDataHeaderEnd = 0x78;

unsigned u8(const std::string& h, size_t at) { return static_cast<unsigned char>(h[at]); }
unsigned u16(const std::string& h, size_t at) { return u8(h, at) | (u8(h, at + 1) << 8); }
uint32_t u32(const std::string& h, size_t at) { return u16(h, at) | (static_cast<uint32_t>(u16(h, at + 2)) << 16); }

void put16(std::string& h, size_t at, unsigned v)
{
    h[at] = static_cast<char>(v & 0xFF);
    h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& h, size_t at, uint32_t v)
{
    put16(h, at, v & 0xFFFF);
    put16(h, at + 2, v >> 16);
}

Status fault(const std::string& what) { return Status::failure("not a readable Paradox table: " + what); }

}  // namespace

int fixedLength(uint8_t code)
{
    switch (code) {
    case kDate: case kLong: case kTime: case kAutoInc: return 4;
    case kShort: return 2;
    case kCurrency: case kNumber: case kTimestamp: return 8;
    case kLogical: return 1;
    case kBcd: return kBcdLength;
    default: return 0;
    }
}

bool knownCode(uint8_t code)
{
    switch (code) {
    case kAlpha: case kDate: case kShort: case kLong: case kCurrency: case kNumber: case kLogical: case kMemo:
    case kBlob: case kFormattedMemo: case kOle: case kGraphic: case kTime: case kTimestamp: case kAutoInc:
    case kBcd: case kBytes:
        return true;
    default:
        return false;
    }
}

const char* codeName(uint8_t code)
{
    switch (code) {
    case kAlpha: return "alpha";
    case kDate: return "date";
    case kShort: return "short";
    case kLong: return "long";
    case kCurrency: return "currency";
    case kNumber: return "number";
    case kLogical: return "logical";
    case kMemo: return "memo";
    case kBlob: return "binary";
    case kFormattedMemo: return "formatted memo";
    case kOle: return "OLE";
    case kGraphic: return "graphic";
    case kTime: return "time";
    case kTimestamp: return "timestamp";
    case kAutoInc: return "autoincrement";
    case kBcd: return "BCD";
    case kBytes: return "bytes";
    default: return "unknown";
    }
}

int headerSizeOf(const std::string& firstBytes)
{
    return firstBytes.size() < 4 ? 0 : static_cast<int>(u16(firstBytes, kHeaderSize));
}

Status readLayout(const std::string& header, int64_t fileLength, ReadAt readAt, void* context, Layout& layout)
{
    layout = Layout{};
    if (header.size() < kCommonHeaderEnd) return fault("the file is shorter than a table header");
    layout.recordSize = static_cast<int>(u16(header, kRecordSize));
    layout.headerSize = static_cast<int>(u16(header, kHeaderSize));
    layout.fileType = static_cast<int>(u8(header, kFileType));
    const unsigned maxTableSize = u8(header, kMaxTableSize);
    layout.records = u32(header, kNumRecords);
    const unsigned fileBlocks = u16(header, kFileBlocks);
    const unsigned firstBlock = u16(header, kFirstBlock);
    const unsigned numFields = u16(header, kNumFields);
    layout.keyFields = static_cast<int>(u16(header, kKeyFields));
    const unsigned version = u8(header, kFileVersion);

    if (layout.fileType == 1 || (layout.fileType >= 3 && layout.fileType <= 8))
        return Status::failure("the file is a Paradox index, not a table");
    if (layout.fileType != 0 && layout.fileType != 2) return fault("unknown file type " + std::to_string(layout.fileType));
    if (version < 3 || version > 15) return fault("unknown file version " + std::to_string(version));
    if (maxTableSize < 1 || maxTableSize > 32) return fault("unknown block size " + std::to_string(maxTableSize) + " KB");
    layout.blockSize = static_cast<int>(maxTableSize) * 1024;
    if (layout.headerSize < static_cast<int>(kCommonHeaderEnd) || layout.headerSize > fileLength ||
        static_cast<size_t>(layout.headerSize) > header.size())
        return fault("header size " + std::to_string(layout.headerSize) + " does not fit the file of " +
                     std::to_string(fileLength) + " bytes");
    if (layout.recordSize == 0) return fault("zero record size");
    if (layout.recordSize + kBlockHeadSize > layout.blockSize)
        return fault("record size " + std::to_string(layout.recordSize) + " is larger than a block");
    if (numFields == 0 || numFields > 255) return fault("field count " + std::to_string(numFields));
    if (static_cast<unsigned>(layout.keyFields) > numFields)
        return fault(std::to_string(layout.keyFields) + " key fields of " + std::to_string(numFields));
    if ((layout.fileType == 0) != (layout.keyFields > 0)) return fault("the key field count does not match the file type");

    // Version 4 and later data files have a second header part, which holds a second encryption word.
    const bool dataHeader = version >= 5 && version <= 12;
    const size_t infoStart = dataHeader ? kDataHeaderEnd : kCommonHeaderEnd;
    const size_t tableNameLength = version == 12 ? 261 : 79;
    uint32_t encryption = u32(header, kEncryption1);
    if (encryption == 0xFF00FF00u) encryption = dataHeader && header.size() >= kDataHeaderEnd ? u32(header, kEncryption2) : 0;
    if (encryption != 0) return Status::failure("the Paradox table is password-protected");

    // Field infos, the table name pointer, the field name pointers, the table name, the names.
    const size_t namesStart = infoStart + numFields * 2 + 4 + numFields * 4 + tableNameLength;
    if (namesStart >= static_cast<size_t>(layout.headerSize))
        return fault("the field list of " + std::to_string(numFields) + " fields does not fit the header");
    size_t at = namesStart;
    int64_t sum = 0;
    for (unsigned i = 0; i < numFields; ++i) {
        FieldInfo field;
        field.code = static_cast<uint8_t>(u8(header, infoStart + i * 2));
        const int size = static_cast<int>(u8(header, infoStart + i * 2 + 1));
        if (!knownCode(field.code)) return fault("field " + std::to_string(i + 1) + " has unknown type " + std::to_string(field.code));
        const size_t end = header.find('\0', at);
        if (end == std::string::npos || end >= static_cast<size_t>(layout.headerSize))
            return fault("the name of field " + std::to_string(i + 1) + " runs past the header");
        field.name = header.substr(at, end - at);
        at = end + 1;
        if (field.name.empty() || field.name.size() > 260) return fault("field " + std::to_string(i + 1) + " has no usable name");
        if (field.code == kBcd) {
            field.length = kBcdLength;
            field.decimals = size;
            if (size > 32) return fault("the BCD field " + field.name + " has " + std::to_string(size) + " decimals");
        } else {
            field.length = size;
            const int fixed = fixedLength(field.code);
            const bool memoLike = field.code == kMemo || field.code == kFormattedMemo || field.code == kBlob ||
                                  field.code == kOle || field.code == kGraphic;
            const bool fits = fixed ? size == fixed : (memoLike ? size >= 10 && size <= 250 : size >= 1);
            if (!fits) return fault("the " + std::string(codeName(field.code)) + " field " + field.name + " has length " + std::to_string(size));
        }
        sum += field.length;
        layout.fields.push_back(field);
    }
    if (sum != layout.recordSize)
        return fault("the fields take " + std::to_string(sum) + " bytes but a record has " + std::to_string(layout.recordSize));

    // The block chain: each block once, inside the file, its records within it.
    std::set<unsigned> seen;
    int64_t counted = 0;
    unsigned block = firstBlock;
    while (block != 0) {
        if (block > fileBlocks) return fault("block " + std::to_string(block) + " is past the " + std::to_string(fileBlocks) + " blocks");
        if (!seen.insert(block).second) return fault("the block chain runs in a circle at block " + std::to_string(block));
        const int64_t offset = static_cast<int64_t>(layout.headerSize) + static_cast<int64_t>(block - 1) * layout.blockSize;
        unsigned char head[kBlockHeadSize];
        if (offset + kBlockHeadSize > fileLength || !readAt(context, offset, head, sizeof head))
            return fault("block " + std::to_string(block) + " lies past the end of the file");
        const unsigned next = head[0] | (head[1] << 8);
        const int used = static_cast<int16_t>(head[4] | (head[5] << 8));
        if (used < -layout.recordSize || (used + layout.recordSize) % layout.recordSize != 0)
            return fault("block " + std::to_string(block) + " holds a part of a record");
        const int records = (used + layout.recordSize) / layout.recordSize;
        if (records > layout.recordsPerBlock())
            return fault("block " + std::to_string(block) + " holds more records than fit");
        if (offset + kBlockHeadSize + static_cast<int64_t>(records) * layout.recordSize > fileLength)
            return fault("the records of block " + std::to_string(block) + " run past the end of the file");
        layout.blocks.push_back(BlockInfo{offset, records});
        layout.firstRecord.push_back(counted);
        counted += records;
        block = next;
    }
    if (counted != layout.records)
        return fault("the header counts " + std::to_string(layout.records) + " records but the blocks hold " + std::to_string(counted));
    return Status{};
}

void setBlockCounts(std::string& header, int64_t records, int blocks)
{
    put32(header, kNumRecords, static_cast<uint32_t>(records));
    put16(header, kNextBlock, static_cast<unsigned>(blocks));
    put16(header, kFileBlocks, static_cast<unsigned>(blocks));
    put16(header, kFirstBlock, blocks > 0 ? 1 : 0);
    put16(header, kLastBlock, static_cast<unsigned>(blocks));
    put16(header, kMaxBlocks, static_cast<unsigned>(blocks));
}

}  // namespace pellam::tables::paradox
