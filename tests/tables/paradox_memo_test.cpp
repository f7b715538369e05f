// Memo fields of Paradox tables: values in the record, in a shared block and in blocks of their
// own of the blob file (.mb) pxlib writes here; memos changed and read back (by this host and by
// pxlib itself); and damaged blob files, refused with an error naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tables/paradox_doc.h"
#include "tables/paradox_file.h"
#include "tables/paradox_table.h"
#include "tables/pxlib.h"

namespace {

namespace px = pellam::tables::paradox;
using pellam::tables::ParadoxTable;
using pellam::tables::RecordId;

std::string repeated(const std::string& piece, size_t length)
{
    std::string text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

// Longer than the record's 20 bytes: a shared block (type 3), and one of its own (type 2).
const std::string kShortMemo = "fits the record";
const std::string kSharedMemo = repeated("Returns the text of a window. ", 360);
const std::string kLongMemo = repeated("0123456789abcdef\n", 5000);

class ParadoxMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = ::testing::TempDir() + "paradox_memo_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string command = "rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        path_ = dir_ + "/notes.db";
        blobPath_ = dir_ + "/notes.mb";
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + dir_ + "'";
        std::system(command.c_str());
    }

    // notes: Name (alpha 10, the key), Note (memo keeping 20 bytes in the record).
    void makeNotes()
    {
        const std::vector<px::NewField> fields = {{"Name", px::kAlpha, 10}, {"Note", px::kMemo, 20}};
        const std::vector<std::vector<std::string>> rows = {
            {"d", ""}, {"b", kSharedMemo}, {"a", kShortMemo}, {"c", kLongMemo}};
        const pellam::tables::Status s = px::createTable(path_, fields, 1, rows);
        ASSERT_TRUE(s.ok()) << s.error;
    }

    std::unique_ptr<ParadoxTable> open()
    {
        std::string error;
        std::unique_ptr<ParadoxTable> table = ParadoxTable::open(path_, error);
        EXPECT_TRUE(table) << error;
        return table;
    }

    std::vector<std::string> notes(ParadoxTable& table)
    {
        std::vector<std::string> result;
        std::vector<std::string> values;
        for (int64_t p = 1; p <= table.count(); ++p) {
            const pellam::tables::Status s = table.read(*table.recordAt(p), values);
            EXPECT_TRUE(s.ok()) << s.error;
            result.push_back(s.ok() ? values[0] + "=" + values[1] : "?");
        }
        return result;
    }

    static std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& path, const std::string& data)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
    }

    std::string dir_;
    std::string path_;
    std::string blobPath_;
};

TEST_F(ParadoxMemoTest, MemosReadWholeFromTheBlobFile)
{
    makeNotes();
    ASSERT_EQ(access(blobPath_.c_str(), F_OK), 0);
    EXPECT_EQ(bytesOf(blobPath_).size() % 4096, 0u);
    auto table = open();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->fields()[1].type, pellam::tables::FieldType::Text);
    EXPECT_EQ(notes(*table), (std::vector<std::string>{"a=" + kShortMemo, "b=" + kSharedMemo, "c=" + kLongMemo, "d="}));
}

TEST_F(ParadoxMemoTest, PxlibReadsTheMemosWritten)
{
    makeNotes();
    // pxlib's PX_set_blob_file overflows a stack buffer while listing the blocks: the blob file
    // is given to pxlib as this host gives it.
    pxdoc_t* doc = PX_new();
    ASSERT_EQ(PX_open_file(doc, path_.c_str()), 0);
    std::string error;
    std::unique_ptr<px::BlobFile> blobs = px::BlobFile::open(blobPath_, doc, error);
    ASSERT_TRUE(blobs) << error;
    std::vector<char> record(static_cast<size_t>(PX_get_recordsize(doc)));
    std::vector<std::string> memos;
    for (int i = 0; i < PX_get_num_records(doc); ++i) {
        ASSERT_TRUE(PX_get_record(doc, i, record.data()));
        int modification = 0, size = 0;
        char* value = nullptr;
        PX_get_data_blob(doc, record.data() + 10, 30, &modification, &size, &value);
        memos.push_back(value ? std::string(value, static_cast<size_t>(size)) : "");
        if (value) doc->free(doc, value);
    }
    px::releaseBlob(doc);
    PX_delete(doc);
    EXPECT_EQ(memos, (std::vector<std::string>{kShortMemo, kSharedMemo, kLongMemo, ""}));
}

TEST_F(ParadoxMemoTest, ChangedMemosAreWrittenWithTheTable)
{
    makeNotes();
    auto table = open();
    ASSERT_TRUE(table);
    const std::string longer = repeated("changed ", 3000);
    // Short to long, long to short, long to empty, and a memo with a key change.
    ASSERT_TRUE(table->update(*table->recordAt(1), {{"Note", longer}}).ok());
    ASSERT_TRUE(table->update(*table->recordAt(3), {{"Note", "now short"}}).ok());
    ASSERT_TRUE(table->update(*table->recordAt(2), {{"Note", ""}}).ok());
    const pellam::tables::Status moved = table->update(*table->recordAt(4), {{"Name", "0"}, {"Note", kSharedMemo}});
    ASSERT_TRUE(moved.ok()) << moved.error;
    RecordId added = 0;
    ASSERT_TRUE(table->insert({{"Name", "e"}, {"Note", kLongMemo}}, added).ok());
    // An edit of another field keeps the memos where they are.
    ASSERT_TRUE(table->update(added, {{"Name", "f"}}).ok());
    const std::vector<std::string> expected = {"0=" + kSharedMemo, "a=" + longer, "b=", "c=now short", "f=" + kLongMemo};
    EXPECT_EQ(notes(*table), expected);
    auto again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(notes(*again), expected);
    ASSERT_TRUE(again->remove(*again->recordAt(2)).ok());
    EXPECT_EQ(notes(*again), (std::vector<std::string>{"0=" + kSharedMemo, "b=", "c=now short", "f=" + kLongMemo}));
}

TEST_F(ParadoxMemoTest, RefusedMemosChangeNeitherFile)
{
    makeNotes();
    const std::string table0 = bytesOf(path_);
    const std::string blobs0 = bytesOf(blobPath_);
    auto table = open();
    ASSERT_TRUE(table);
    for (const std::string& bad : {std::string("nul\0inside", 10), std::string("\xE6\x97\xA5\xE6\x9C\xAC")}) {
        const pellam::tables::Status s = table->update(*table->recordAt(2), {{"Note", bad}});
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.error.find("Note"), std::string::npos) << s.error;
    }
    // Another writer's change to the blob file is not overwritten.
    write(blobPath_, blobs0 + std::string(4096, '\0'));
    const pellam::tables::Status s = table->update(*table->recordAt(1), {{"Note", "x"}});
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find("changed by another program"), std::string::npos) << s.error;
    EXPECT_EQ(bytesOf(path_), table0);
    EXPECT_EQ(bytesOf(blobPath_), blobs0 + std::string(4096, '\0'));
}

TEST_F(ParadoxMemoTest, MemoFieldsAreCheckedWhenATableIsMade)
{
    for (int kept : {0, 241}) {
        const pellam::tables::Status s = px::createTable(path_, {{"Note", px::kMemo, kept}}, 0, std::vector<std::vector<std::string>>{});
        EXPECT_NE(s.error.find("1 to 240"), std::string::npos) << kept << ": " << s.error;
    }
    const pellam::tables::Status keyed = px::createTable(path_, {{"Note", px::kMemo, 10}}, 1, std::vector<std::vector<std::string>>{});
    EXPECT_NE(keyed.error.find("cannot be in the key"), std::string::npos) << keyed.error;
    EXPECT_NE(access(path_.c_str(), F_OK), 0);
}

// Damaged blob files: those whose header is wrong are refused when the table opens; a record
// whose value points to a bad place cannot be read, while the others still can.
TEST_F(ParadoxMemoTest, DamagedBlobFilesAreRefused)
{
    makeNotes();
    const std::string goodTable = bytesOf(path_);
    const std::string goodBlobs = bytesOf(blobPath_);
    const size_t shared = 4096;   // the shared block of record b
    const size_t single = 8192;   // the block of record c
    const size_t entry = shared + 12 + 63 * 5;  // b's entry: pxlib fills the table from its end
    const size_t tail = goodTable.find(kSharedMemo.substr(0, 20)) + 20;  // b's pointer in its record
    ASSERT_NE(tail, std::string::npos + 20);
    ASSERT_EQ(static_cast<unsigned char>(goodBlobs[shared]), 3);
    ASSERT_EQ(static_cast<unsigned char>(goodBlobs[single]), 2);
    auto put32 = [](std::string& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    struct Case {
        const char* name;
        std::function<void(std::string& table, std::string& blobs)> damage;
        const char* error;
        bool opens;  // false: refused on opening; true: only the damaged record is refused
    };
    const std::vector<Case> cases = {
        {"empty", [](std::string&, std::string& b) { b.clear(); }, "shorter than its header block", false},
        {"part of a block", [](std::string&, std::string& b) { b.resize(b.size() - 100); }, "whole number of 4 KB blocks", false},
        {"no header", [](std::string&, std::string& b) { b[0] = 2; }, "first block is not a header", false},
        {"header only", [](std::string&, std::string& b) { b.resize(4096); }, "past the end of the file", true},
        {"missing", [](std::string&, std::string& b) { b = "remove"; }, "is missing", true},
        {"free block", [&](std::string&, std::string& b) { b[shared] = 4; }, "block of type 4", true},
        {"empty entry", [&](std::string&, std::string& b) { b[entry] = 0; }, "empty entry", true},
        {"entry outside its block", [&](std::string&, std::string& b) { b[entry] = static_cast<char>(250); }, "outside its shared block", true},
        {"entry inside the table", [&](std::string&, std::string& b) { b[entry] = 1; }, "outside its shared block", true},
        {"entry length", [&](std::string&, std::string& b) { b[entry + 1] = static_cast<char>(b[entry + 1] + 1); }, "its entry does not have", true},
        {"single block length", [&](std::string&, std::string& b) { put32(b, single + 3, 7); }, "its block does not have", true},
        {"single block count", [&](std::string&, std::string& b) { b[single + 1] = static_cast<char>(0xFF); b[single + 2] = 0x7F; }, "runs past its blocks", true},
        {"pointer past the end", [&](std::string& t, std::string&) { put32(t, tail, 0x7FFFF000 + 63); }, "past the end of the file", true},
        {"pointer between blocks", [&](std::string& t, std::string&) { put32(t, tail, 0x1100 + 63); }, "between blocks", true},
        {"entry number past the table", [&](std::string& t, std::string&) { put32(t, tail, 0x1000 + 64); }, "past the table", true},
        {"huge length", [&](std::string& t, std::string&) { put32(t, tail + 4, 0xFFFFFFF0); }, "too long", true},
        {"pointer to the header", [&](std::string& t, std::string&) { put32(t, tail, 0x0000003F); }, "between blocks", true},
    };
    for (const Case& c : cases) {
        std::string table = goodTable;
        std::string blobs = goodBlobs;
        c.damage(table, blobs);
        write(path_, table);
        if (blobs == "remove") std::remove(blobPath_.c_str());
        else write(blobPath_, blobs);
        std::string error;
        std::unique_ptr<ParadoxTable> opened = ParadoxTable::open(path_, error);
        if (!c.opens) {
            EXPECT_FALSE(opened) << c.name;
            EXPECT_NE(error.find(blobPath_), std::string::npos) << c.name << ": " << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
            continue;
        }
        ASSERT_TRUE(opened) << c.name << ": " << error;
        std::vector<std::string> values;
        ASSERT_TRUE(opened->read(*opened->recordAt(1), values).ok()) << c.name;
        EXPECT_EQ(values[1], kShortMemo) << c.name;
        const RecordId damaged = *opened->recordAt(c.name == std::string("single block length") ||
                                                           c.name == std::string("single block count") ? 3 : 2);
        const pellam::tables::Status s = opened->read(damaged, values);
        EXPECT_FALSE(s.ok()) << c.name;
        EXPECT_NE(s.error.find(blobPath_), std::string::npos) << c.name << ": " << s.error;
        EXPECT_NE(s.error.find(c.error), std::string::npos) << c.name << ": " << s.error;
        // A memo edit needs every value: it is refused and writes nothing.
        const pellam::tables::Status edit = opened->update(*opened->recordAt(4), {{"Note", "x"}});
        EXPECT_FALSE(edit.ok()) << c.name;
        EXPECT_EQ(bytesOf(path_), table) << c.name;
    }
}

}  // namespace
