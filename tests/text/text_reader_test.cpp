// TextReader: line ends, block boundaries, the last line, zero bytes, over-long lines and states.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/text/temp_files.h"
#include "text/text_reader.h"

using pellam::Str;
using pellam::TextReader;

namespace {

using Lines = std::vector<std::string>;

constexpr std::size_t MaxLine = Str::MaxLength;

// Reads the whole file the way the host does: readLine while eof is false.
Lines readAll(TextReader& reader)
{
    Lines lines;
    while (!reader.eof()) {
        Str line = reader.readLine();
        lines.emplace_back(line.text(), static_cast<std::size_t>(line.length()));
        if (lines.size() > 1000000) break;  // never loop forever on a fault
    }
    return lines;
}

Lines readAll(const std::string& path)
{
    TextReader reader;
    EXPECT_TRUE(reader.open(path.c_str())) << path;
    return readAll(reader);
}

// The lines a file holds: each ends at a line feed, a carriage return before it is dropped, a last
// line without a line feed counts; a line keeps at most MaxLine characters and stops at a zero byte.
Lines modelLines(const std::string& bytes)
{
    Lines lines;
    std::size_t p = 0;
    while (p < bytes.size()) {
        std::size_t f = bytes.find('\n', p);
        std::string line;
        if (f == std::string::npos) {
            line = bytes.substr(p);
            p = bytes.size();
        } else {
            line = bytes.substr(p, f - p);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            p = f + 1;
        }
        line.resize(std::min(line.size(), MaxLine));
        line.resize(std::min(line.size(), line.find('\0')));
        lines.push_back(line);
    }
    return lines;
}

int openDescriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

std::string describe(const std::string& bytes)
{
    std::string out;
    for (char c : bytes.substr(0, 40)) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\0') out += "\\0";
        else out += c;
    }
    if (bytes.size() > 40) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

struct LinesCase {
    std::string bytes;
    Lines expected;
};

class TextReaderTest : public TempFilesTest {
protected:
    void checkCases(const std::vector<LinesCase>& cases)
    {
        int i = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE("'" + describe(c.bytes) + "'");
            std::string path = writeFile("case" + std::to_string(i++) + ".txt", c.bytes);
            Lines lines = readAll(path);
            ASSERT_EQ(lines.size(), c.expected.size());
            for (std::size_t k = 0; k < lines.size(); ++k) {
                SCOPED_TRACE("line " + std::to_string(k));
                EXPECT_EQ(lines[k].size(), c.expected[k].size());
                EXPECT_TRUE(lines[k] == c.expected[k]);
            }
        }
    }
};

}  // namespace

TEST_F(TextReaderTest, LineEndsAndTheLastLine)
{
    checkCases({
        {"a\r\nb\n\nc", {"a", "b", "", "c"}},
        {"x\r", {"x\r"}},
        {"", {}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"\r", {"\r"}},
        {"a\n", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"\n\n", {"", ""}},
        {"a\r\r\n", {"a\r"}},
        {"a\rb\n", {"a\rb"}},
        {"a\n\rb", {"a", "\rb"}},
        {"a\r\n\r\n", {"a", ""}},
        {"  lead and trail  \n\t", {"  lead and trail  ", "\t"}},
        {"\xff\xfe\x80\n\x01", {"\xff\xfe\x80", "\x01"}},
    });
}

// Line ends on both sides of the 512-byte block boundaries, carriage return and line feed split.
TEST_F(TextReaderTest, LineEndsAtBlockBoundaries)
{
    std::vector<LinesCase> cases;
    for (std::size_t boundary : {512u, 1024u, 1536u}) {
        for (std::size_t at = boundary - 3; at <= boundary + 2; ++at) {
            // The line feed is byte number `at` (1-based), directly after a carriage return.
            std::string first(at - 2, 'a');
            cases.push_back({first + "\r\nnext", {first, "next"}});
            cases.push_back({first + "b\nnext\n", {first + "b", "next"}});
            cases.push_back({first + "\r", {first + "\r"}});
            cases.push_back({first + "b\r\n", {first + "b"}});
        }
    }
    // The 512th byte is a line feed; a carriage return as the 512th byte and a line feed as the 513th.
    cases.push_back({std::string(511, 'x') + "\nrest", {std::string(511, 'x'), "rest"}});
    cases.push_back({std::string(511, 'x') + "\r\nrest", {std::string(511, 'x'), "rest"}});
    cases.push_back({std::string(512, 'x'), {std::string(512, 'x')}});
    cases.push_back({std::string(511, 'x') + "\n", {std::string(511, 'x')}});
    checkCases(cases);
}

TEST_F(TextReaderTest, LongLinesSpanningBlocksComeBackWhole)
{
    std::string line2000(2000, 'q');
    std::string line30000;
    for (int i = 0; i < 30000; ++i) line30000 += static_cast<char>('a' + i % 26);
    checkCases({
        {line2000, {line2000}},
        {line2000 + "\r\n" + line2000 + "\nz", {line2000, line2000, "z"}},
        {line30000 + "\n" + line30000 + "\r\n", {line30000, line30000}},
        {std::string(MaxLine, 'm') + "\nafter", {std::string(MaxLine, 'm'), "after"}},
        {std::string(MaxLine, 'm') + "\r\nafter", {std::string(MaxLine, 'm'), "after"}},
        {std::string(MaxLine, 'm'), {std::string(MaxLine, 'm')}},
    });
}

// A line longer than a Str holds is cut at the limit; the rest of it is skipped, the next lines stay.
TEST_F(TextReaderTest, OverlongLinesAreCutAndTheirRestSkipped)
{
    const std::string full(MaxLine, 'L');
    std::string marked = full + "TAIL-MUST-NOT-APPEAR";
    checkCases({
        {full + "b\nnext", {full, "next"}},
        {full + "\r\r\nnext", {full, "next"}},
        {full + "bc\r\nnext\n", {full, "next"}},
        {full + "b", {full}},
        {full + "\r", {full}},
        {marked + "\n" + marked + "\nlast", {full, full, "last"}},
        {marked + std::string(200000, 'x') + "\nsecond\nthird", {full, "second", "third"}},
        {marked + std::string(200000, 'x'), {full}},
        {marked + std::string(200000, 'x') + "\n", {full}},
        {"short\n" + marked + "\n\n" + marked + "\r\n", {"short", full, "", full}},
    });
}

// A zero byte ends the line's text; the rest of that line is dropped and the next lines stay.
TEST_F(TextReaderTest, ZeroBytesCutTheirLine)
{
    using namespace std::string_literals;
    checkCases({
        {"ab\0cd\nef"s, {"ab", "ef"}},
        {"\0\nx"s, {"", "x"}},
        {"ab\0\r\nc"s, {"ab", "c"}},
        {"x\0y"s, {"x"}},
        {"\0"s, {""}},
        {"\0\0\0\n\0\n"s, {"", ""}},
        {std::string(600, 'z') + "\0"s + std::string(600, 'y') + "\nok"s, {std::string(600, 'z'), "ok"}},
        {std::string(MaxLine + 10, 'n') + "\0\nok"s, {std::string(MaxLine, 'n'), "ok"}},
    });
}

TEST_F(TextReaderTest, GeneratedFileMatchesTheLineRules)
{
    std::mt19937 random(12345);
    std::string bytes;
    const char alphabet[] = "abc \t\r\r\n\n\n\0";
    while (bytes.size() < 3000000) {
        int kind = static_cast<int>(random() % 100);
        std::size_t length = kind < 80 ? random() % 80 : kind < 97 ? random() % 3000 : random() % 70000;
        for (std::size_t i = 0; i < length; ++i) {
            char c = (random() % 8 == 0) ? alphabet[random() % (sizeof alphabet - 1)]
                                         : static_cast<char>('A' + random() % 26);
            bytes += c;
        }
        bytes += (random() % 3 == 0) ? "\r\n" : "\n";
    }
    Lines expected = modelLines(bytes);
    Lines lines = readAll(writeFile("generated.txt", bytes));
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k] != expected[k]) {
            ADD_FAILURE() << "line " << k << " differs: " << describe(lines[k]) << " vs " << describe(expected[k]);
            break;
        }
    }
}

TEST_F(TextReaderTest, EofNeedsNoExtraEmptyLine)
{
    TextReader reader(writeFile("two.txt", "one\ntwo\n").c_str());
    EXPECT_TRUE(reader.isOpen());
    EXPECT_FALSE(reader.eof());
    EXPECT_STREQ(reader.readLine().text(), "one");
    EXPECT_FALSE(reader.eof());
    EXPECT_STREQ(reader.readLine().text(), "two");
    EXPECT_TRUE(reader.eof());
    EXPECT_TRUE(reader.isOpen());  // at the end, still open until closed
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(reader.readLine().text(), "");
        EXPECT_TRUE(reader.eof());
    }
}

TEST_F(TextReaderTest, ReadingWithoutAskingForTheEnd)
{
    TextReader reader(writeFile("ab.txt", "a\nb").c_str());
    EXPECT_STREQ(reader.readLine().text(), "a");
    EXPECT_STREQ(reader.readLine().text(), "b");
    EXPECT_STREQ(reader.readLine().text(), "");
    EXPECT_TRUE(reader.eof());
    EXPECT_STREQ(reader.readLine().text(), "");
}

TEST_F(TextReaderTest, EmptyFileIsAtItsEndAtOnce)
{
    TextReader reader;
    EXPECT_TRUE(reader.open(writeFile("empty.txt", "").c_str()));
    EXPECT_TRUE(reader.isOpen());
    EXPECT_TRUE(reader.eof());
    EXPECT_STREQ(reader.readLine().text(), "");
}

TEST_F(TextReaderTest, ClosedAndUnopenableReadersAreEmpty)
{
    TextReader closed;
    EXPECT_FALSE(closed.isOpen());
    EXPECT_TRUE(closed.eof());
    EXPECT_STREQ(closed.readLine().text(), "");

    const std::string missing = dir() + "/missing.txt";
    const char* unopenable[] = {missing.c_str(), "", nullptr};
    for (const char* path : unopenable) {
        SCOPED_TRACE(path ? path : "(null)");
        TextReader reader;
        EXPECT_FALSE(reader.open(path));
        EXPECT_FALSE(reader.isOpen());
        EXPECT_TRUE(reader.eof());
        EXPECT_STREQ(reader.readLine().text(), "");
        EXPECT_STREQ(reader.path().text(), path ? path : "");
    }
}

// A directory may open, but reading it fails: a read error ends the file where it happens.
TEST_F(TextReaderTest, ReadErrorEndsTheFile)
{
    TextReader reader;
    reader.open(dir().c_str());
    EXPECT_TRUE(reader.eof());
    EXPECT_STREQ(reader.readLine().text(), "");
    EXPECT_TRUE(reader.eof());
}

TEST_F(TextReaderTest, OpenAndCloseStartAfresh)
{
    std::string first = writeFile("first.txt", std::string(700, 'f') + "\nsecond line of first\n");
    std::string second = writeFile("second.txt", "s1\ns2");
    TextReader reader(first.c_str());
    EXPECT_EQ(reader.readLine().length(), 700);
    // A new open drops what was pending of the previous file.
    EXPECT_TRUE(reader.open(second.c_str()));
    EXPECT_EQ(readAll(reader), (Lines{"s1", "s2"}));
    EXPECT_STREQ(reader.path().text(), second.c_str());
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(reader.eof());
    EXPECT_STREQ(reader.readLine().text(), "");
    reader.close();  // closing twice is harmless
    // A failed open after a successful one leaves the reader closed and empty.
    EXPECT_TRUE(reader.open(first.c_str()));
    EXPECT_FALSE(reader.open((dir() + "/none").c_str()));
    EXPECT_TRUE(reader.eof());
    EXPECT_STREQ(reader.readLine().text(), "");
    // Reopening the first file reads it from its start, also when named by the reader's own path.
    EXPECT_TRUE(reader.open(first.c_str()));
    EXPECT_EQ(readAll(reader), (Lines{std::string(700, 'f'), "second line of first"}));
    EXPECT_TRUE(reader.open(reader.path().text()));
    EXPECT_EQ(readAll(reader), (Lines{std::string(700, 'f'), "second line of first"}));
    EXPECT_STREQ(reader.path().text(), first.c_str());
}

TEST_F(TextReaderTest, FilesAreClosedByCloseOpenAndDestruction)
{
    std::string path = writeFile("fd.txt", "line\n");
    const int before = openDescriptors();
    {
        TextReader reader;
        for (int i = 0; i < 200; ++i) EXPECT_TRUE(reader.open(path.c_str()));
        EXPECT_EQ(openDescriptors(), before + 1);
        reader.close();
        EXPECT_EQ(openDescriptors(), before);
        for (int i = 0; i < 200; ++i) TextReader scoped(path.c_str());
        EXPECT_TRUE(reader.open(path.c_str()));
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(TextReaderTest, PathsInTheSystemsForm)
{
    std::string path = writeFile("Mixed.TXT", "drive form\n");
    std::string systemPath = "C:" + path;
    std::replace(systemPath.begin(), systemPath.end(), '/', '\\');
    EXPECT_EQ(readAll(systemPath), (Lines{"drive form"}));
}

TEST_F(TextReaderTest, ReadersAreIndependent)
{
    TextReader a(writeFile("a.txt", "a1\na2\na3").c_str());
    TextReader b(writeFile("b.txt", std::string(1000, 'b') + "\nb2").c_str());
    EXPECT_STREQ(a.readLine().text(), "a1");
    EXPECT_EQ(b.readLine().length(), 1000);
    EXPECT_STREQ(a.readLine().text(), "a2");
    EXPECT_STREQ(b.readLine().text(), "b2");
    EXPECT_TRUE(b.eof());
    EXPECT_FALSE(a.eof());
    EXPECT_STREQ(a.readLine().text(), "a3");
    EXPECT_TRUE(a.eof());
}

// Lines the caller keeps are its own: reading on neither changes them nor makes them large.
TEST_F(TextReaderTest, KeptLinesStayIntact)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += std::string(static_cast<std::size_t>(i % 7 == 0 ? 3000 : i), 'a' + i % 26) + "\n";
    bytes += std::string(30000, 'L') + "\nshort\n";
    TextReader reader(writeFile("kept.txt", bytes).c_str());
    std::vector<Str> kept;
    while (!reader.eof()) kept.push_back(reader.readLine());
    Lines expected = modelLines(bytes);
    ASSERT_EQ(kept.size(), expected.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::string(kept[k].text()), expected[k]);
    }
    EXPECT_LE(kept.back().capacity(), 512);  // a short line after a long one
    // A kept line that the caller changes does not change the reader's next line.
    TextReader again(writeFile("again.txt", "one\ntwo\n").c_str());
    Str first = again.readLine();
    first.at(0) = 'X';
    EXPECT_STREQ(again.readLine().text(), "two");
    EXPECT_STREQ(first.text(), "Xne");
}
