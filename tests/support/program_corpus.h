// What the drivers of script programs share (tests/script, tests/host, tests/forms): a program's
// expectations read from its comment lines, the programs of a folder, a fresh folder holding an
// SQLite database made from an SQL file, a program's run with the error that ends it, and test
// names made from file names.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "script/interpreter.h"

namespace program_corpus {

namespace fs = std::filesystem;

// "; expect: TEXT" for each message() line in order, "; error: TEXT" for the error that ends the
// program, "; user: STEP" for the user-script steps that answer its dialogs; any other tag the
// driver names ("; line:") gathers its texts, one after the other, in `tagged`.
struct Expectations {
    std::vector<std::string> lines;
    std::string error;
    std::string userScript;
    std::map<std::string, std::string> tagged;  // tag → its texts joined; absent when never used
};

inline Expectations readExpectations(const fs::path& file, const std::vector<std::string>& otherTags = {})
{
    Expectations e;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto take = [&](const std::string& tag, std::string& out) {
            const size_t at = line.find("; " + tag + ":");
            if (at == std::string::npos) return false;
            out = line.substr(at + tag.size() + 3);
            if (!out.empty() && out[0] == ' ') out.erase(0, 1);
            return true;
        };
        std::string text;
        if (take("expect", text)) {
            e.lines.push_back(text);
        } else if (take("error", text)) {
            e.error = text;
        } else if (take("user", text)) {
            e.userScript += text + "\n";
        } else {
            for (const std::string& tag : otherTags)
                if (take(tag, text)) {
                    e.tagged[tag] += text;
                    break;
                }
        }
    }
    return e;
}

// The folder's .ssl programs, sorted.
inline std::vector<fs::path> programsIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".ssl") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "LINE:COLUMN: MESSAGE" of an error whose text starts with the file's path.
inline std::string withoutPath(const std::string& what, const std::string& path)
{
    return what.rfind(path + ":", 0) == 0 ? what.substr(path.size() + 1) : what;
}

// A new folder under the test's temporary folder (named after `prefix`) holding the database
// `database` made by the SQL of `sqlFile`; "" with `error` set after a failure.
inline std::string makeFolderWithDatabase(const std::string& prefix, const fs::path& sqlFile,
                                          const std::string& database, std::string& error)
{
    std::string folder = testing::TempDir() + prefix + "_XXXXXX";
    if (!mkdtemp(folder.data())) {
        error = "mkdtemp failed";
        return "";
    }
    std::ifstream in(sqlFile);
    std::stringstream sql;
    sql << in.rdbuf();
    sqlite3* db = nullptr;
    int rc = sqlite3_open((folder + "/" + database).c_str(), &db);
    char* message = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return error.empty() ? folder : "";
}

// Runs the program's run method; what it wrote goes to `out`. The text of the load or run-time
// error that ended it, through `errorText`, or "". `beforeEnd` runs while the interpreter still
// stands (to close the forms a program left open).
inline std::string runProgram(const std::string& path, std::ostream& out,
                              const std::function<std::string(const std::string&)>& errorText,
                              const std::function<void()>& beforeEnd = {})
{
    std::string error;
    pellam::script::Interpreter interp(out);
    try {
        auto module = interp.load(path);
        interp.call(*module, "run", {pellam::script::Value::event()});
    } catch (const pellam::script::LoadError& e) {
        error = errorText(e.what());
    } catch (const pellam::script::RuntimeError& e) {
        error = errorText(e.what());
    }
    if (beforeEnd) beforeEnd();
    return error;
}

// A test's name from the program's file name.
inline std::string testName(const testing::TestParamInfo<fs::path>& info)
{
    std::string name = info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace program_corpus
