// Resource compiler: the C++ it writes (string literals, names, dependency lines).
#include <gtest/gtest.h>

#include <string>

#include "platform/rc/rc_emitter.h"
#include "tests/platform/rc_test_support.h"

namespace {

TEST(RcEmitter, StringLiterals)
{
    struct Case {
        std::string text;
        const char* literal;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\DATA", "\"C:\\\\DATA\""},
        {"a\nb\tc", "\"a\\nb\\tc\""},
        {"what?" "?!", "\"what\\?\\?!\""},
        {"caf\xe9" "1", "\"caf\\3511\""},  // three octal digits: the 1 stays a character of its own
        {"\x01\x7f", "\"\\001\\177\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        EXPECT_EQ(pellam::rc::cppStringLiteral(c.text), c.literal);
    }
}

TEST(RcEmitter, FunctionNames)
{
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"registerPellamResources", true}, {"pellam::registerResources", true}, {"a::b::c_1", true},
        {"_f", true}, {"", false}, {"1f", false}, {"a::", false}, {"::a", false}, {"a:b", false},
        {"a b", false}, {"f();", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pellam::rc::isValidFunctionName(c.name), c.valid);
    }
}

TEST(RcEmitter, SourceDefinesTablesAndRegistration)
{
    pellam::rc::ParseResult result = rc_test::parse(
        "A DIALOG 1, 2, 3, 4\nCAPTION \"Cap\"\nBEGIN\n  EDITTEXT 5, 6, 7, 8, 9\nEND\nEMPTY DIALOG 0, 0, 1, 1 BEGIN END\n");
    ASSERT_TRUE(result.ok) << result.diagnostic.format();
    std::string plain = pellam::rc::emitSource(result.script, {"PELLAM", "registerPellamResources", false, "a.rc"});
    EXPECT_NE(plain.find("{\"\", 5, \"EDIT\", 0x50810000u, 6, 7, 8, 9},"), std::string::npos) << plain;
    EXPECT_NE(plain.find("{\"A\", 0x80C80000u, 1, 2, 3, 4, \"Cap\", \"\", 0, kItems0, 1, \"test.rc\", 1},"), std::string::npos) << plain;
    EXPECT_NE(plain.find("{\"EMPTY\", 0x80880000u, 0, 0, 1, 1, \"\", \"\", 0, nullptr, 0, \"test.rc\", 6},"), std::string::npos) << plain;
    EXPECT_NE(plain.find("void registerPellamResources() { pellam::platform::registerResources(kModule, &kTable); }"), std::string::npos);
    EXPECT_EQ(plain.find("AutoRegistration"), std::string::npos);

    std::string automatic = pellam::rc::emitSource(result.script, {"PELLAM", "pellam::registerAll", true, "a.rc"});
    EXPECT_NE(automatic.find("const AutoRegistration autoRegistration;"), std::string::npos);
    EXPECT_NE(automatic.find("namespace pellam {"), std::string::npos);
    EXPECT_NE(automatic.find("void registerAll() {"), std::string::npos);

    pellam::rc::Script none;
    EXPECT_NE(pellam::rc::emitSource(none, {"M", "f", false, "e.rc"}).find("const ResourceTable kTable = {nullptr, 0};"),
              std::string::npos);
}

TEST(RcEmitter, DependencyLineEscapes)
{
    pellam::rc::Script script;
    script.dependencies = {"/src/a.rc", "/src/my dir/b.h", "/src/c#$.h"};
    EXPECT_EQ(pellam::rc::dependencyLine("/out/x.cpp", script), "/out/x.cpp: /src/a.rc /src/my\\ dir/b.h /src/c\\#$$.h\n");
}

}  // namespace
