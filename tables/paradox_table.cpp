// ParadoxTable: opening with the checks before pxlib, positions by block, seeks on the key, and
// edits written back whole.
#include "tables/paradox_table.h"

#include <fcntl.h>
#include "tables/pxlib.h"
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tables/paradox_file.h"
#include "tables/paradox_values.h"

namespace pellam::tables {

namespace {

using paradox::SortKey;

// Matches the ReadAt signature that readLayout calls: `context` must point to a live int holding
// an open descriptor, and load passes the address of its own.
bool readFileAt(void* context, int64_t offset, void* buffer, size_t size)
{
    return paradox::preadAll(*static_cast<int*>(context), offset, buffer, size);
}

// Gives the file name without its directory and last ending: "/data/a.b.db" becomes "a.b", and a
// name without a dot stays whole.
std::string stemOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The length check comes first, so a prefix longer than the text never matches, and an empty
// prefix matches every text.
bool beginsWith(const std::string& text, const std::string& prefix, bool ignoreCase)
{
    if (prefix.size() > text.size()) return false;
    if (!ignoreCase) return text.compare(0, prefix.size(), prefix) == 0;
    return strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// A numeric search whose text is no number keeps its text but leaves `numeric` false; seek looks
// for that and gives up before comparing.
SortKey searchKey(const std::string& value, bool numeric)
{
    SortKey key;
    key.text = value;
    key.empty = value.empty();
    key.numeric = numeric && readsAsNumber(value, key.number);
    return key;
}

// Case variants are tried for at most this many letters of a search that ignores case.
constexpr int kVariantLetters = 6;

}  // namespace

ParadoxTable::~ParadoxTable()
{
    closeFile();
}

// Releases things in the reverse order of their making: the blob file, then pxlib's document, then
// the descriptor that document was opened on. Forgetting the cached block matters as much, since
// rawAt would otherwise serve bytes of the old file after a reload. It can be called again on a
// closed table.
void ParadoxTable::closeFile()
{
    blobs_.reset();
    doc_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    cachedBlock_ = -1;
}

// Device, inode and size stand beside the modification time in nanoseconds, so a file put in place
// of the old one under the same name is noticed too. `stamp` is left alone when the path cannot be
// examined.
bool ParadoxTable::stampOf(const std::string& path, FileStamp& stamp)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp = FileStamp{st.st_dev, st.st_ino, st.st_size,
                      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    return true;
}

// A table file that can no longer be examined counts as changed. For the blob file the result of
// stampOf is ignored on purpose: a missing file leaves the default stamp, which equals blobStamp_
// if load found none either, so only a blob file that appeared, vanished or differs is reported.
bool ParadoxTable::changedOnDisk() const
{
    FileStamp now;
    if (!stampOf(path_, now) || !(now == stamp_)) return true;
    if (blobPath_.empty()) return false;
    FileStamp blobNow;
    stampOf(blobPath_, blobNow);
    return !(blobNow == blobStamp_);
}

std::unique_ptr<ParadoxTable> ParadoxTable::open(const std::string& path, std::string& error)
{
    std::unique_ptr<ParadoxTable> table(new ParadoxTable);
    table->path_ = path;
    table->name_ = stemOf(path);
    if (Status s = table->load(); !s.ok()) {
        error = s.error;
        return nullptr;
    }
    // Until the first edit is written back a record's id is its 1-based position, so new ids start
    // just past the last one: a table of 12 records gives its first inserted record the id 13.
    table->nextId_ = table->layout_.records + 1;
    return table;
}

// Works in stages, each resting on the one before: header bytes, layout and block chain, pxlib's
// document, blob file. Members are replaced only after the last stage that can fail. writeBack
// calls it again after an edit; it leaves ids_, positions_ and nextId_ alone, since those must
// outlive a reload.
Status ParadoxTable::load()
{
    // Everything is read into locals first: a table that fails to load again keeps what it had.
    struct Descriptor {
        int fd = -1;
        ~Descriptor()
        {
            if (fd >= 0) ::close(fd);
        }
    } file;
    file.fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // The name `fd` refers to the guard's own member, so each early return closes the file, and
    // setting it to -1 later hands the descriptor over.
    int& fd = file.fd;
    if (fd < 0) return Status::failure("Unable to access table " + path_ + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Status::failure("Unable to access table " + path_ + ": not a file");
    // The stamp comes from the open descriptor and not from the path, so it describes the file
    // whose bytes are read below even if another one takes the name meanwhile.
    const FileStamp stamp{st.st_dev, st.st_ino, st.st_size,
                          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};

    // The header's first bytes say how long it is; then the whole header, then the blocks.
    std::string header(0x58, '\0');
    const int64_t length = st.st_size;
    if (length < static_cast<int64_t>(header.size()) || !paradox::preadAll(fd, 0, header.data(), header.size()))
        return Status::failure("Unable to access table " + path_ + ": not a readable Paradox table: the file is shorter than a table header");
    const int headerSize = paradox::headerSizeOf(header);
    // A header of 2048 bytes in a file of 10240 makes the buffer grow to 2048 and be read again
    // from the start. A stated size beyond the file's length is not read here; readLayout gets the
    // length along with the bytes and judges them.
    if (headerSize > static_cast<int>(header.size()) && headerSize <= length) {
        header.resize(static_cast<size_t>(headerSize));
        if (!paradox::preadAll(fd, 0, header.data(), header.size())) return Status::failure("Unable to access table " + path_);
    }
    paradox::Layout layout;
    if (Status s = paradox::readLayout(header, length, readFileAt, &fd, layout); !s.ok())
        return Status::failure("Unable to access table " + path_ + ": " + s.error);

    // Only now does pxlib read the file, and its field list must be the one checked.
    auto doc = std::make_unique<paradox::PxDocument>();
    if (!doc->openForReading(fd)) return Status::failure("Unable to access table " + path_ + ": " + doc->error());
    // The offsets used by the rest of the class come from the checked layout, while pxlib decodes
    // the values. If the two disagreed on a count, type or length, fields would be decoded from
    // the wrong bytes, so a difference refuses the table. Field names are not compared.
    if (PX_get_num_fields(doc->get()) != static_cast<int>(layout.fields.size()) ||
        PX_get_recordsize(doc->get()) != layout.recordSize)
        return Status::failure("Unable to access table " + path_ + ": pxlib reads its header differently");
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const pxfield_t* f = PX_get_field(doc->get(), static_cast<int>(i));
        if (!f || static_cast<uint8_t>(f->px_ftype) != layout.fields[i].code || f->px_flen != layout.fields[i].length)
            return Status::failure("Unable to access table " + path_ + ": pxlib reads its field list differently");
    }

    // A table with blob fields reads their long values from its blob file, when there is one.
    std::string blobPath;
    std::unique_ptr<paradox::BlobFile> blobs;
    FileStamp blobStamp;
    if (paradox::hasBlobFields(layout)) {
        blobPath = paradox::blobFilePath(path_);
        // A missing blob file does not stop the table from opening: values short enough to lie in
        // the record can still be read, and blobValue reports the missing file for a longer one. A
        // file that is there but fails its checks does refuse the table.
        if (stampOf(blobPath, blobStamp)) {
            std::string problem;
            blobs = paradox::BlobFile::open(blobPath, doc->get(), problem);
            if (!blobs) return Status::failure("Unable to access table " + path_ + ": " + problem);
        }
    }

    // Nothing after this point returns a failure. The old file has to be closed before fd_ is
    // overwritten, or its descriptor would leak.
    closeFile();
    fd_ = fd;
    // Ownership has passed to fd_; without this the guard would close the descriptor the table now
    // uses.
    fd = -1;
    stamp_ = stamp;
    blobPath_ = std::move(blobPath);
    blobs_ = std::move(blobs);
    blobStamp_ = blobStamp;
    header_ = std::move(header);
    layout_ = std::move(layout);
    doc_ = std::move(doc);
    fields_.clear();
    offsets_.clear();
    // Fields lie in a record without gaps, so each offset is the sum of the lengths before it:
    // lengths 8, 4 and 20 give offsets 0, 8 and 12.
    size_t at = 0;
    for (const paradox::FieldInfo& f : layout_.fields) {
        fields_.push_back(Field{f.name, paradox::fieldTypeOf(f.code)});
        offsets_.push_back(at);
        at += static_cast<size_t>(f.length);
    }
    indexes_.clear();
    // The key is made of the first keyFields fields of the table, which is why keyOf and update
    // can treat it as the leading bytes of a record. Its order respects case, hence the false
    // flags.
    if (layout_.keyFields > 0) {
        Index primary;
        primary.name = kPrimaryKeyName;
        for (int k = 0; k < layout_.keyFields; ++k) {
            primary.fields.push_back(fields_[static_cast<size_t>(k)].name);
            primary.fieldIgnoresCase.push_back(false);
        }
        primary.primary = true;
        indexes_.push_back(primary);
    }
    recordOrder_ = Index{};
    recordOrder_.name = "records";
    return Status{};
}

// Only tells whether the index is known; no state changes, because records are always walked in
// their stored order.
Status ParadoxTable::setOrder(const std::string& indexName)
{
    if (findIndex(indexName) != nullptr) return Status{};
    return Status::failure("Unable to find index " + indexName + " in table " + name_ +
                           " (this host reads only the primary key of Paradox tables)");
}

// Positions are 1-based here and 0-based inside rawAt. An empty ids_ means that ids and positions
// are still the same numbers.
std::optional<RecordId> ParadoxTable::recordAt(int64_t position) const
{
    if (position < 1 || position > count()) return std::nullopt;
    return ids_.empty() ? position : ids_[static_cast<size_t>(position - 1)];
}

std::optional<int64_t> ParadoxTable::positionOf(RecordId record)
{
    if (ids_.empty()) {
        if (record < 1 || record > count()) return std::nullopt;
        return record;
    }
    const auto found = positions_.find(record);
    if (found == positions_.end()) return std::nullopt;
    // positions_ holds 0-based positions, as writeBack fills it, so one is added for the caller.
    return found->second + 1;
}

// Takes a 0-based position and gives a pointer into the single cached block. The pointer holds
// only until a call loads another block or the file is closed, so callers that go on to other
// records copy the bytes first. Null means out of range or unreadable.
const char* ParadoxTable::rawAt(int64_t position)
{
    if (position < 0 || position >= count()) return nullptr;
    // Finds the last block whose first position is not above the wanted one. With first positions
    // 0, 10 and 25, position 12 stops at 25, which gives block 1 and its record 2. An empty block
    // shares its first position with the next one, and the later of the two is chosen.
    const auto after = std::upper_bound(layout_.firstRecord.begin(), layout_.firstRecord.end(), position);
    const int64_t block = (after - layout_.firstRecord.begin()) - 1;
    const paradox::BlockInfo& info = layout_.blocks[static_cast<size_t>(block)];
    if (block != cachedBlock_) {
        // Cleared before reading, because a failed read may leave block_ half overwritten and it
        // must not pass for the block cached earlier.
        cachedBlock_ = -1;
        block_.resize(static_cast<size_t>(info.records) * static_cast<size_t>(layout_.recordSize));
        if (!paradox::preadAll(fd_, info.offset + paradox::kBlockHeadSize, block_.data(), block_.size())) return nullptr;
        cachedBlock_ = block;
    }
    return block_.data() + (position - layout_.firstRecord[static_cast<size_t>(block)]) * layout_.recordSize;
}

// A record that cannot be read gives an empty text, the same as a blank field.
std::string ParadoxTable::fieldText(int64_t position, size_t field)
{
    const char* raw = rawAt(position);
    if (!raw) return "";
    return paradox::decodeField(doc_->get(), layout_.fields[field], raw + offsets_[field]);
}

// Memo fields go through the blob file and the others are decoded from the record itself. Values
// are gathered aside, so `values` keeps its content when one field fails.
Status ParadoxTable::read(RecordId record, std::vector<std::string>& values)
{
    const std::optional<int64_t> position = positionOf(record);
    const char* raw = position ? rawAt(*position - 1) : nullptr;
    if (!raw) return Status::failure("no record " + std::to_string(record) + " in " + name_);
    std::vector<std::string> shown;
    for (size_t i = 0; i < layout_.fields.size(); ++i) {
        const paradox::FieldInfo& field = layout_.fields[i];
        if (!paradox::isMemoCode(field.code)) {
            shown.push_back(paradox::decodeField(doc_->get(), field, raw + offsets_[i]));
            continue;
        }
        std::string bytes;
        if (Status s = paradox::blobValue(doc_->get(), field, raw + offsets_[i], blobs_.get(), blobPath_, bytes); !s.ok())
            return Status::failure("cannot read record " + std::to_string(record) + " of " + name_ + ": " + s.error);
        shown.push_back(paradox::memoText(doc_->get(), bytes));
    }
    values = std::move(shown);
    return Status{};
}

// Binary search for the 0-based position of the first record whose first field is not less than
// the key; count() means all are less, and no value means a record could not be read. With 10, 20,
// 30 and a search for 20, the middle 20 sets high to 1, then 10 sets low to 1, and 1 is returned.
// It needs records sorted by field 0, so only keyed tables may use it.
std::optional<int64_t> ParadoxTable::lowerBound(const SortKey& key)
{
    int64_t low = 0;
    int64_t high = count();
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        const char* raw = rawAt(mid);
        if (!raw) return std::nullopt;
        const SortKey probe = paradox::sortKeyOf(doc_->get(), layout_.fields[0], raw);
        if (paradox::compareSortKeys(probe, key) < 0) low = mid + 1;
        else high = mid;
    }
    return low;
}

std::optional<int64_t> ParadoxTable::seek(const std::string& value, SeekMode mode, bool ignoreCase)
{
    if (count() == 0) return std::nullopt;
    if (layout_.keyFields == 0) {
        // Record order: the value is a position.
        double n = 0;
        if (!readsAsNumber(value, n)) return std::nullopt;
        // NotLess rounds up and starts at 1, so 2.3 finds position 3 and -5 finds position 1. In
        // the other mode the number must be whole, so 2.5 finds nothing. The range is checked
        // while it is still a double, before the cast.
        const double at = mode == SeekMode::NotLess ? std::max(1.0, std::ceil(n)) : n;
        if (at != std::floor(at) || at < 1 || at > static_cast<double>(count())) return std::nullopt;
        return static_cast<int64_t>(at);
    }
    const FieldType type = fields_.front().type;
    const bool numeric = type == FieldType::Integer || type == FieldType::Real || type == FieldType::Numeric;
    const SortKey target = searchKey(value, numeric);
    if (numeric && !target.empty && !target.numeric) return std::nullopt;  // numbers only
    if (mode == SeekMode::BeginsWith && ignoreCase && !numeric) return seekIgnoringCase(value);
    const std::optional<int64_t> low = lowerBound(target);
    if (!low || *low >= count()) return std::nullopt;
    if (mode == SeekMode::NotLess) return *low + 1;
    // In a sorted text key the texts beginning with the value directly follow its lower bound, so
    // if that first record does not begin with it, none does.
    return beginsWith(fieldText(*low, 0), value, false) ? std::optional<int64_t>(*low + 1) : std::nullopt;
}

// Texts that begin with the value, ignoring case, begin with one of the case variants of its
// first letters; in the key's byte order the texts that begin with one variant follow one
// another. The first match is the first among those runs.
std::optional<int64_t> ParadoxTable::seekIgnoringCase(const std::string& value)
{
    // Cuts the value just before its seventh ASCII letter, which keeps the search to at most 64
    // variants. "smith-jones" is cut to "smith-j", with letters at 0 to 4 and 6. Other characters
    // stay in the stem unchanged and do not count.
    size_t cut = 0;
    std::vector<size_t> letters;
    for (; cut < value.size(); ++cut) {
        if (std::isalpha(static_cast<unsigned char>(value[cut])) && value[cut] > 0) {
            if (static_cast<int>(letters.size()) == kVariantLetters) break;
            letters.push_back(cut);
        }
    }
    const std::string stem = value.substr(0, cut);
    std::optional<int64_t> best;
    // Each bit of the mask sets the case of one letter, 1 for upper: for "ab", masks 0 to 3 give
    // "ab", "Ab", "aB" and "AB".
    for (unsigned mask = 0; mask < (1u << letters.size()); ++mask) {
        std::string variant = stem;
        for (size_t i = 0; i < letters.size(); ++i) {
            char& c = variant[letters[i]];
            c = static_cast<char>((mask >> i) & 1 ? std::toupper(static_cast<unsigned char>(c))
                                                  : std::tolower(static_cast<unsigned char>(c)));
        }
        const std::optional<int64_t> low = lowerBound(searchKey(variant, false));
        if (!low) return std::nullopt;
        // Walks one variant's run, since the stem may be shorter than the value and its first text
        // need not match the rest. The walk ends where the run does or at the best position so
        // far. With keys AB1, Ab2, aB0, ab and the value "ab", best goes from 3 to 1 to 0, and
        // position 1 is returned.
        for (int64_t at = *low; at < count() && (!best || at < *best); ++at) {
            const std::string text = fieldText(at, 0);
            if (!beginsWith(text, variant, false)) break;
            if (beginsWith(text, value, true)) {
                best = at;
                break;
            }
        }
    }
    return best ? std::optional<int64_t>(*best + 1) : std::nullopt;
}

// Copies each record, since the block behind rawAt's pointer is reused. The length is given
// explicitly because records hold NUL bytes.
Status ParadoxTable::readAll(std::vector<std::string>& records)
{
    records.clear();
    records.reserve(static_cast<size_t>(count()));
    for (int64_t i = 0; i < count(); ++i) {
        const char* raw = rawAt(i);
        if (!raw) return Status::failure("cannot read record " + std::to_string(i + 1) + " of " + path_);
        records.emplace_back(raw, static_cast<size_t>(layout_.recordSize));
    }
    return Status{};
}

// Encodes plain values straight into `record`, but only collects memo bytes with their field
// number, because a memo's pointer is not known until the blob file is written. A failure can
// leave some fields already changed, so callers pass a copy.
Status ParadoxTable::applyValues(const FieldValues& values, std::string& record, MemoChanges& memos) const
{
    if (values.empty()) return Status::failure("no field values given");
    for (const auto& [field, value] : values) {
        const int at = fieldIndex(field);
        if (at < 0) return Status::failure("Table Field not Found: Field : " + field);
        const size_t i = static_cast<size_t>(at);
        if (paradox::isMemoCode(layout_.fields[i].code)) {
            std::string bytes;
            if (Status s = paradox::memoBytes(doc_->get(), layout_.fields[i], value, bytes); !s.ok()) return s;
            memos.emplace_back(i, std::move(bytes));
            continue;
        }
        if (Status s = paradox::encodeField(doc_->get(), layout_.fields[i], value, record.data() + offsets_[i]); !s.ok())
            return s;
    }
    return Status{};
}

std::vector<SortKey> ParadoxTable::keyOf(const std::string& record) const
{
    std::vector<SortKey> key;
    for (int k = 0; k < layout_.keyFields; ++k)
        key.push_back(paradox::sortKeyOf(doc_->get(), layout_.fields[static_cast<size_t>(k)],
                                         record.data() + offsets_[static_cast<size_t>(k)]));
    return key;
}

// Finds where a record belongs among sorted ones, or refuses it when its whole key is taken; `at`
// is set only on success. Without a key the place is the end. The list must not contain the record
// being moved, or it would collide with itself.
Status ParadoxTable::placeFor(const std::vector<std::string>& records, const std::string& record, size_t& at) const
{
    if (layout_.keyFields == 0) {
        at = records.size();
        return Status{};
    }
    const std::vector<SortKey> key = keyOf(record);
    // The first key field that differs decides: (2, "a") sorts before (2, "b") although the first
    // fields are equal. A negative result means the other record comes first.
    auto compare = [&](const std::string& other) {
        const std::vector<SortKey> probe = keyOf(other);
        for (size_t k = 0; k < key.size(); ++k)
            if (int c = paradox::compareSortKeys(probe[k], key[k]); c != 0) return c;
        return 0;
    };
    size_t low = 0;
    size_t high = records.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (compare(records[mid]) < 0) low = mid + 1;
        else high = mid;
    }
    if (low < records.size() && compare(records[low]) == 0) {
        std::string shown;
        for (size_t k = 0; k < key.size(); ++k) shown += (k ? ", " : "") + key[k].text;
        return Status::failure("Key violation: a record with the key " + shown + " is already in " + name_);
    }
    at = low;
    return Status{};
}

void ParadoxTable::materializeIds()
{
    if (!ids_.empty() || count() == 0) return;
    ids_.resize(static_cast<size_t>(count()));
    for (size_t i = 0; i < ids_.size(); ++i) ids_[i] = static_cast<RecordId>(i + 1);
}

// A changed memo means a new blob file written whole, so each record's long values, binary ones
// included, must be fetched while the old file is still open. Fields of other types keep an empty
// entry. One unreadable value stops the edit before anything is written.
Status ParadoxTable::readBlobValues(const std::vector<std::string>& records, paradox::BlobValues& values)
{
    values.assign(records.size(), std::vector<std::string>(layout_.fields.size()));
    for (size_t r = 0; r < records.size(); ++r)
        for (size_t i = 0; i < layout_.fields.size(); ++i) {
            if (!paradox::isBlobCode(layout_.fields[i].code)) continue;
            if (Status s = paradox::blobValue(doc_->get(), layout_.fields[i], records[r].data() + offsets_[i], blobs_.get(),
                                              blobPath_, values[r][i]);
                !s.ok())
                return Status::failure(s.error + "; nothing was written");
        }
    return Status{};
}

// `ids` must run parallel to `records`, and so must `blobs` when given; null stands for an edit
// that changed no memo. The stamp check comes before the write so that another program's changes
// are not overwritten, and the new ids are taken over only once the written file has loaded again.
Status ParadoxTable::writeBack(std::vector<std::string> records, std::vector<RecordId> ids, const paradox::BlobValues* blobs)
{
    if (changedOnDisk())
        return Status::failure("the table " + name_ + " was changed by another program since it was read; nothing was written");
    if (Status s = paradox::writeTableFile(path_, header_, layout_, std::move(records), blobs); !s.ok()) return s;
    if (Status s = load(); !s.ok()) return s;
    ids_ = std::move(ids);
    positions_.clear();
    for (size_t i = 0; i < ids_.size(); ++i) positions_[ids_[i]] = static_cast<int64_t>(i);
    return Status{};
}

Status ParadoxTable::update(RecordId record, const FieldValues& values)
{
    const std::optional<int64_t> position = positionOf(record);
    const char* current = position ? rawAt(*position - 1) : nullptr;
    if (!current) return Status::failure("no record " + std::to_string(record) + " in " + name_);
    std::string changed(current, static_cast<size_t>(layout_.recordSize));
    MemoChanges memos;
    if (Status s = applyValues(values, changed, memos); !s.ok()) return s;
    // A record whose key stays stays where it is: only its bytes change, unless a memo does.
    const size_t keyBytes = layout_.keyFields > 0 ? offsets_[static_cast<size_t>(layout_.keyFields - 1)] +
                                                        static_cast<size_t>(layout_.fields[static_cast<size_t>(layout_.keyFields - 1)].length)
                                                  : 0;
    // keyBytes reaches to the end of the last key field: key fields of 4 and 10 bytes compare the
    // first 14. Without a key it is 0, so the comparison always succeeds and a change without
    // memos is written in place. `current` still points into the cached block here, as nothing
    // since has loaded another.
    if (memos.empty() && std::memcmp(changed.data(), current, keyBytes) == 0) return overwrite(*position - 1, changed);

    std::vector<std::string> records;
    if (Status s = readAll(records); !s.ok()) return s;
    const size_t from = static_cast<size_t>(*position - 1);
    paradox::BlobValues blobs;
    if (!memos.empty()) {
        // The old values are read first and the changed ones laid over them, so memos that were
        // not edited survive the rewrite.
        if (Status s = readBlobValues(records, blobs); !s.ok()) return s;
        for (auto& [field, bytes] : memos) blobs[from][field] = std::move(bytes);
    }
    materializeIds();
    std::vector<RecordId> ids = ids_;
    // Taken out before placeFor runs, so that the record's own old key is not reported as a
    // violation. Its id and its row of blob values leave and return at the same indexes, which
    // keeps the three lists parallel.
    records.erase(records.begin() + static_cast<long>(from));
    ids.erase(ids.begin() + static_cast<long>(from));
    std::vector<std::string> blobRow;
    if (!blobs.empty()) {
        blobRow = std::move(blobs[from]);
        blobs.erase(blobs.begin() + static_cast<long>(from));
    }
    size_t to = from;
    if (Status s = placeFor(records, changed, to); !s.ok()) return s;
    records.insert(records.begin() + static_cast<long>(to), std::move(changed));
    ids.insert(ids.begin() + static_cast<long>(to), record);
    if (memos.empty()) return writeBack(std::move(records), std::move(ids));
    blobs.insert(blobs.begin() + static_cast<long>(to), std::move(blobRow));
    return writeBack(std::move(records), std::move(ids), &blobs);
}

// Writes one record's bytes over the old ones and leaves the header, the blocks and the other
// records alone. That is only right when the key bytes and memo values are unchanged, which update
// makes sure of. `position` is 0-based and must be in range.
Status ParadoxTable::overwrite(int64_t position, const std::string& record)
{
    if (changedOnDisk())
        return Status::failure("the table " + name_ + " was changed by another program since it was read; nothing was written");
    const auto after = std::upper_bound(layout_.firstRecord.begin(), layout_.firstRecord.end(), position);
    const size_t block = static_cast<size_t>((after - layout_.firstRecord.begin()) - 1);
    const int64_t offset = layout_.blocks[block].offset + paradox::kBlockHeadSize +
                           (position - layout_.firstRecord[block]) * layout_.recordSize;
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Status::failure("cannot write " + path_ + ": " + std::strerror(errno));
    const bool written = ::pwrite(fd, record.data(), record.size(), offset) == static_cast<ssize_t>(record.size()) &&
                         ::fsync(fd) == 0;
    // Kept at once, since the calls that follow may change errno.
    const std::string problem = written ? "" : std::strerror(errno);
    // The file's time is how other readers notice the change: it must differ from the one they
    // saw, even within one tick of the clock.
    struct stat st {};
    if (written && ::fstat(fd, &st) == 0 &&
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec <= stamp_.modified) {
        // One microsecond past the time last seen: a stamp of 5000000000 ns becomes 5 s and 1000
        // ns. The access time is left as it is.
        const int64_t later = stamp_.modified + 1000;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {later / 1000000000, later % 1000000000}};
        ::futimens(fd, times);
    }
    ::close(fd);
    // The cached block still holds the old bytes, and even a failed write may have changed part of
    // the file, so the next read must go to the disk.
    cachedBlock_ = -1;
    if (!written) return Status::failure("cannot write " + path_ + ": " + problem);
    // Takes the table's own write into the stamp; otherwise the next edit would be refused as
    // another program's change.
    stampOf(path_, stamp_);
    return Status{};
}

Status ParadoxTable::insert(const FieldValues& values, RecordId& record)
{
    std::vector<std::string> records;
    if (Status s = readAll(records); !s.ok()) return s;
    materializeIds();
    std::vector<RecordId> ids = ids_;
    // Fields that are not given stay zero bytes. For a blob field that means a length of 0, which
    // blobValue reads as an empty value.
    std::string added(static_cast<size_t>(layout_.recordSize), '\0');
    MemoChanges memos;
    if (Status s = applyValues(values, added, memos); !s.ok()) return s;
    size_t at = records.size();
    if (Status s = placeFor(records, added, at); !s.ok()) return s;
    paradox::BlobValues blobs;
    if (!memos.empty()) {
        // Read before the new record joins the list, so the rows match the stored records; the new
        // row then goes in at the same index as the record.
        if (Status s = readBlobValues(records, blobs); !s.ok()) return s;
        std::vector<std::string> row(layout_.fields.size());
        for (auto& [field, bytes] : memos) row[field] = std::move(bytes);
        blobs.insert(blobs.begin() + static_cast<long>(at), std::move(row));
    }
    const RecordId id = nextId_;
    records.insert(records.begin() + static_cast<long>(at), std::move(added));
    ids.insert(ids.begin() + static_cast<long>(at), id);
    if (Status s = writeBack(std::move(records), std::move(ids), memos.empty() ? nullptr : &blobs); !s.ok()) return s;
    // The id is used up only after the write succeeded, so a refused insert leaves both the
    // counter and the caller's `record` as they were.
    ++nextId_;
    record = id;
    return Status{};
}

// Passes no blob values, since taking a record out changes no memo; the remaining records keep
// their blob fields byte for byte. Ids of the other records stay the same while their positions
// move up.
Status ParadoxTable::remove(RecordId record)
{
    const std::optional<int64_t> position = positionOf(record);
    if (!position) return Status::failure("no record " + std::to_string(record) + " in " + name_);
    std::vector<std::string> records;
    if (Status s = readAll(records); !s.ok()) return s;
    materializeIds();
    std::vector<RecordId> ids = ids_;
    records.erase(records.begin() + (*position - 1));
    ids.erase(ids.begin() + (*position - 1));
    return writeBack(std::move(records), std::move(ids));
}

}  // namespace pellam::tables
