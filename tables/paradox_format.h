// The layout of a Paradox table file (.db) as this host checks it before pxlib reads anything:
// the header's sizes and counts, the field list, and the chain of data blocks with the records
// each holds. Also the header fields that change when the blocks are written again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/table.h"

namespace pellam::tables::paradox {

// Field type codes of the file format (the same numbers pxlib uses).
enum FieldCode : uint8_t {
    kAlpha = 0x01,
    kDate = 0x02,
    kShort = 0x03,
    kLong = 0x04,
    kCurrency = 0x05,
    kNumber = 0x06,
    kLogical = 0x09,
    kMemo = 0x0C,
    kBlob = 0x0D,
    kFormattedMemo = 0x0E,
    kOle = 0x0F,
    kGraphic = 0x10,
    kTime = 0x14,
    kTimestamp = 0x15,
    kAutoInc = 0x16,
    kBcd = 0x17,
    kBytes = 0x18,
};

inline constexpr int kBlockHeadSize = 6;  // next block, previous block, bytes used less one record
inline constexpr int kBcdLength = 17;     // a BCD field's bytes in a record, whatever its precision

struct FieldInfo {
    std::string name;
    uint8_t code = kAlpha;
    int length = 0;    // bytes in a record
    int decimals = 0;  // BCD only: digits after the point
};

struct BlockInfo {
    int64_t offset = 0;  // of the block's head in the file
    int records = 0;
};

struct Layout {
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    int fileType = 0;  // 0 keyed, 2 not keyed
    int keyFields = 0;
    int64_t records = 0;
    std::vector<FieldInfo> fields;
    std::vector<BlockInfo> blocks;     // in chain order
    std::vector<int64_t> firstRecord;  // parallel to blocks: the 0-based position of its first record
    int recordsPerBlock() const { return (blockSize - kBlockHeadSize) / recordSize; }
};

// The length a field of that code must have, or 0 when the code allows a range (alpha, memos,
// bytes) or is unknown.
int fixedLength(uint8_t code);
// Whether the code is one this host knows.
bool knownCode(uint8_t code);
// A short name of the type for messages ("alpha", "memo", ...).
const char* codeName(uint8_t code);

// Reads exactly `size` bytes at `offset` of the file; false on an error or at the file's end.
bool preadAll(int fd, int64_t offset, void* buffer, size_t size);

// Checks the header (`header` holds at least its first headerSize bytes, or the whole file when
// it is shorter) and reads the block chain through `readAt`, which fills `size` bytes from
// `offset` and returns false past the end. A one-line error names the first fault found.
using ReadAt = bool (*)(void* context, int64_t offset, void* buffer, size_t size);
Status readLayout(const std::string& header, int64_t fileLength, ReadAt readAt, void* context, Layout& layout);

// The header's size as its first bytes say (0 when fewer than 4 bytes are given).
int headerSizeOf(const std::string& firstBytes);

// Sets the record and block counts of a header for `records` records written in full blocks
// from block 1 on.
void setBlockCounts(std::string& header, int64_t records, int blocks);

}  // namespace pellam::tables::paradox
