// Opening tables by where they are: the format a file name names, the backends' type names, dBASE
// refused, and a Paradox table read again once another writer changed its file.
#include "tables/table_factory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tables/paradox_file.h"

namespace {

using pellam::tables::formatOfFile;
using pellam::tables::openTable;
using pellam::tables::TableFormat;
namespace px = pellam::tables::paradox;

TEST(TableFactory, TheEndingNamesTheFormat)
{
    // The ending is compared without regard to case.
    EXPECT_EQ(formatOfFile("a/stock.db"), TableFormat::Paradox);
    EXPECT_EQ(formatOfFile("STOCK.DB"), TableFormat::Paradox);
    EXPECT_EQ(formatOfFile("stock.dbf"), TableFormat::DBase);
    EXPECT_EQ(formatOfFile("stock.sqlite"), TableFormat::Sqlite);
    // Without a dot, db is a whole name and not an ending. Names with no Paradox or dBASE ending
    // count as SQLite.
    EXPECT_EQ(formatOfFile("db"), TableFormat::Sqlite);
    std::string error;
    // No such file is made here, yet the message speaks of the format.
    EXPECT_FALSE(openTable(TableFormat::DBase, "stock.dbf", "", error));
    EXPECT_EQ(error, "dBASE tables (.dbf) are not supported: stock.dbf");
}

TEST(TableFactory, AParadoxTableIsReadAgainAfterAnotherWriterChangedIt)
{
    const std::string folder = ::testing::TempDir() + "factory_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    const std::string path = folder + "/parts.db";
    ASSERT_TRUE(px::createTable(path, {{"Code", px::kAlpha, 4}}, 1, {{"A"}, {"B"}}).ok());
    std::string error;
    // Two separate objects on one file: what the writer stores reaches the reader only through
    // refresh.
    auto reader = openTable(TableFormat::Paradox, path, "", error);
    auto writer = openTable(TableFormat::Paradox, path, "", error);
    ASSERT_TRUE(reader && writer) << error;
    EXPECT_STREQ(reader->typeName(), "Paradox");
    EXPECT_FALSE(reader->keepsRecordIds());
    // Starts as true, so the false below shows that refresh set it.
    bool changed = true;
    ASSERT_TRUE(reader->refresh(changed, error));
    EXPECT_FALSE(changed);
    pellam::tables::RecordId id = 0;
    // The insert writes the file at once, with no closing or saving step before the reader looks.
    ASSERT_TRUE(writer->table().insert({{"Code", "C"}}, id).ok());
    ASSERT_TRUE(reader->refresh(changed, error)) << error;
    EXPECT_TRUE(changed);
    // A and B from the start and C from the writer.
    EXPECT_EQ(reader->table().count(), 3);
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
