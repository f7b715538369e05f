// Where the resource compiler reads included files from: the file system, or memory (tests, fuzzing).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellam::rc {

struct SourceText {
    std::string path;  // as used in diagnostics and in the dependency list
    std::string text;
};

class SourceProvider {
public:
    virtual ~SourceProvider() = default;
    // The file that `#include name` names, seen from the file `includingPath`; nothing when absent.
    virtual std::optional<SourceText> include(std::string_view name, std::string_view includingPath) = 0;
};

// Looks next to the including file first, then in each include directory in order.
class FileSourceProvider : public SourceProvider {
public:
    explicit FileSourceProvider(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}
    std::optional<SourceText> include(std::string_view name, std::string_view includingPath) override;

    // Reads a whole file; nothing when it cannot be read.
    static std::optional<std::string> readFile(const std::string& path);

private:
    std::vector<std::string> includeDirs_;
};

// Files held in memory by name; an included name is looked for beside the including file first.
class MemorySourceProvider : public SourceProvider {
public:
    MemorySourceProvider() = default;
    explicit MemorySourceProvider(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    void add(std::string name, std::string text) { files_[std::move(name)] = std::move(text); }
    std::optional<SourceText> include(std::string_view name, std::string_view includingPath) override;

private:
    std::map<std::string, std::string> files_;
};

}  // namespace pellam::rc
