// The Assistant's rewrite of a document's Uses and Type methods: the blocks replaced, every other
// byte kept, and the file replaced whole or not at all.
#include "script/method_document.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using pellam::script::documentObject;
using pellam::script::replaceFileText;
using pellam::script::replaceUsesAndType;

// Checks the rewriting of a method document in memory, the choice of the object it is rewritten
// for, and the replacement of a file on disk. replaceUsesAndType takes a document, an object name
// and the new Uses and Type texts, and returns the whole new document, which the first test
// compares byte for byte. The file tests work in a temporary folder of their own and check the
// contents, the permissions and the number of entries left behind. Both sample texts use CRLF and
// lack a final line end, so the rewrite has to fit them to the document's own line ends.
const char* const kUses = "Uses ObjectPAL\r\n\ttkDlg_List(a String)\r\n\r\nendUses";
const char* const kType = "Type\r\n\ttkArrayString = Array[] String\r\nendType";

TEST(MethodDocument, ReplacesTheObjectsBlocksAndKeepsEverythingElse)
{
    struct Case {
        const char* what;
        const char* object;
        const char* type;
        std::string document;
        std::string expected;
    };
    // The block markers name the object and the method, and only Uses and Type blocks of the given
    // object may change. An empty type text adds no Type block. Added blocks go before the
    // object's first block, or at the end of a document without blocks, where "; nothing yet"
    // first gains the line end it lacks. A missing Type block goes directly before an existing
    // Uses block, even when another method of the object comes earlier.
    const Case cases[] = {
        {"both blocks replaced; another object's Uses and the code kept", "#Form1", kType,
         "; head\n;|BeginMethod|#Form1|Type|\nType\nendType\n;|EndMethod|#Form1|Type|\n"
         ";|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n\told()\nendUses\n;|EndMethod|#Form1|Uses|\n"
         ";|BeginMethod|Button1|Uses|\nUses ObjectPAL\nendUses\n;|EndMethod|Button1|Uses|\n"
         ";|BeginMethod|#Form1|open|\nmethod open(var eventInfo Event)\nendMethod\n;|EndMethod|#Form1|open|",
         "; head\n;|BeginMethod|#Form1|Type|\nType\n\ttkArrayString = Array[] String\nendType\n;|EndMethod|#Form1|Type|\n"
         ";|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n\ttkDlg_List(a String)\n\nendUses\n;|EndMethod|#Form1|Uses|\n"
         ";|BeginMethod|Button1|Uses|\nUses ObjectPAL\nendUses\n;|EndMethod|Button1|Uses|\n"
         ";|BeginMethod|#Form1|open|\nmethod open(var eventInfo Event)\nendMethod\n;|EndMethod|#Form1|open|"},
        {"object names ignore case; a second Uses block of the object is dropped", "#FORM1", "",
         ";|BeginMethod|#form1|Uses|\nUses ObjectPAL\nendUses\n;|EndMethod|#form1|Uses|\n"
         ";|BeginMethod|#Form1|x|\nmethod x()\nendMethod\n;|EndMethod|#Form1|x|\n"
         ";|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n\ta()\nendUses\n;|EndMethod|#Form1|Uses|\n",
         ";|BeginMethod|#form1|Uses|\nUses ObjectPAL\n\ttkDlg_List(a String)\n\nendUses\n;|EndMethod|#form1|Uses|\n"
         ";|BeginMethod|#Form1|x|\nmethod x()\nendMethod\n;|EndMethod|#Form1|x|\n"},
        {"missing blocks added before the object's first block; no Type block for an empty text", "#Form1", "",
         "form #Form1\nend\n;|BeginMethod|#Form1|open|\nmethod open(var eventInfo Event)\nendMethod\n"
         ";|EndMethod|#Form1|open|\n",
         "form #Form1\nend\n;|BeginMethod|#Form1|Uses|\nUses ObjectPAL\n\ttkDlg_List(a String)\n\nendUses\n"
         ";|EndMethod|#Form1|Uses|\n;|BeginMethod|#Form1|open|\nmethod open(var eventInfo Event)\nendMethod\n"
         ";|EndMethod|#Form1|open|\n"},
        {"a missing Type block goes before the Uses block", "#Library", kType,
         ";|BeginMethod|#Library|x|\nmethod x()\nendMethod\n;|EndMethod|#Library|x|\n"
         ";|BeginMethod|#Library|Uses|\nUses PELLAM\nendUses\n;|EndMethod|#Library|Uses|\n",
         ";|BeginMethod|#Library|x|\nmethod x()\nendMethod\n;|EndMethod|#Library|x|\n"
         ";|BeginMethod|#Library|Type|\nType\n\ttkArrayString = Array[] String\nendType\n;|EndMethod|#Library|Type|\n"
         ";|BeginMethod|#Library|Uses|\nUses ObjectPAL\n\ttkDlg_List(a String)\n\nendUses\n;|EndMethod|#Library|Uses|\n"},
        {"a document without blocks gets them at its end, after a line end", "#Library", "",
         "; nothing yet",
         "; nothing yet\n;|BeginMethod|#Library|Uses|\nUses ObjectPAL\n\ttkDlg_List(a String)\n\nendUses\n"
         ";|EndMethod|#Library|Uses|\n"},
        {"a document in CRLF lines keeps them", "#Library", "",
         ";|BeginMethod|#Library|Uses|\r\nUses ObjectPAL\r\nendUses\r\n;|EndMethod|#Library|Uses|\r\n; tail\r\n",
         ";|BeginMethod|#Library|Uses|\r\nUses ObjectPAL\r\n\ttkDlg_List(a String)\r\n\r\nendUses\r\n"
         ";|EndMethod|#Library|Uses|\r\n; tail\r\n"},
        {"a Uses block that never ends gets its end marker", "#Library", "",
         "; top\n;|BeginMethod|#Library|Uses|\nUses ObjectPAL\nendUses\n",
         "; top\n;|BeginMethod|#Library|Uses|\nUses ObjectPAL\n\ttkDlg_List(a String)\n\nendUses\n"
         ";|EndMethod|#Library|Uses|\n"},
    };
    // EXPECT_EQ lets the remaining cases run after a mismatch, and c.what tells which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(replaceUsesAndType(c.document, c.object, kUses, c.type), c.expected) << c.what;
}

TEST(MethodDocument, ObjectOfTheFirstUsesOrTypeBlockThenTheFormThenTheFirstBlock)
{
    // #P has the first block, but #F has the first Uses or Type block and wins.
    EXPECT_EQ(documentObject(";|BeginMethod|#P|x|\n;|EndMethod|#P|x|\n;|BeginMethod|#F|Type|\n;|EndMethod|#F|Type|\n"),
              "#F");
    // The form line is found although it is indented and follows a comment, and it outranks the
    // block of Button1.
    EXPECT_EQ(documentObject("; a form\n\n  form #Demo\nend\n;|BeginMethod|Button1|x|\n;|EndMethod|Button1|x|\n"), "#Demo");
    EXPECT_EQ(documentObject(";|BeginMethod|Button1|x|\n;|EndMethod|Button1|x|\n"), "Button1");
    // With neither blocks nor a form line, the name falls back to "#Library".
    EXPECT_EQ(documentObject("; empty\n"), "#Library");
}

// Gives each test a new folder holding one file with known text and mode 0640, so a leftover
// temporary file shows up as a second entry.
class DocumentFile : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "pellam_document_XXXXXX";
        // mkdtemp overwrites the X characters in the string itself, so the folder's real name can
        // be copied from pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/doc.lsl";
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a test reads it.
        std::ofstream(path_, std::ios::binary) << "old text\n";
        chmod(path_.c_str(), 0640);
    }
    void TearDown() override
    {
        // One test leaves the file at 0444; write permission is given back before the folder is
        // removed.
        chmod(path_.c_str(), 0644);
        fs::remove_all(dir_);
    }
    std::string contents() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }

    std::string dir_;
    std::string path_;
};

TEST_F(DocumentFile, ReplacedWholeKeepingItsPermissions)
{
    std::string error;
    ASSERT_TRUE(replaceFileText(path_, "new text\n", error)) << error;
    EXPECT_EQ(contents(), "new text\n");
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits. A replacement
    // file created with default permissions would commonly not have 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(DocumentFile, AFailureLeavesItAsItWasAndNoTemporaryFile)
{
    std::string error;
    // Stands in for the rename step and fails as rename does, with -1 and errno set. EXDEV is the
    // error for a rename across file systems, which a test can't easily bring about for real.
    const auto failingRename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    EXPECT_FALSE(replaceFileText(path_, "new text\n", error, failingRename));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(contents(), "old text\n");
    // A single entry means that the new text, if it was written to a temporary file, was cleaned
    // up after the failed rename.
    EXPECT_EQ(entries(), 1u);

    // On POSIX systems a rename needs write permission on the folder, not on the file it replaces,
    // so it could succeed here. The refusal must therefore come from looking at the file itself.
    chmod(path_.c_str(), 0444);
    EXPECT_FALSE(replaceFileText(path_, "new text\n", error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(contents(), "old text\n");
    EXPECT_EQ(entries(), 1u);

    // A path that does not exist is refused rather than created, and so is a folder; the entry
    // count shows that neither attempt left anything behind.
    EXPECT_FALSE(replaceFileText(dir_ + "/missing.lsl", "x", error));
    EXPECT_FALSE(replaceFileText(dir_, "x", error));
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
