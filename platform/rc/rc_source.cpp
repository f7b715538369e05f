// Included files from the file system or from memory.
#include "platform/rc/rc_source.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pellam::rc {

std::optional<std::string> FileSourceProvider::readFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::optional<SourceText> FileSourceProvider::include(std::string_view name, std::string_view includingPath)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    const fs::path relative{std::string(name)};
    if (relative.is_absolute()) {
        candidates.push_back(relative);
    } else {
        candidates.push_back(fs::path(std::string(includingPath)).parent_path() / relative);
        for (const std::string& dir : includeDirs_) candidates.push_back(fs::path(dir) / relative);
    }
    for (const fs::path& candidate : candidates) {
        std::string path = candidate.lexically_normal().string();
        if (std::optional<std::string> text = readFile(path)) return SourceText{path, std::move(*text)};
    }
    return std::nullopt;
}

std::optional<SourceText> MemorySourceProvider::include(std::string_view name, std::string_view includingPath)
{
    namespace fs = std::filesystem;
    const fs::path relative{std::string(name)};
    const std::string besideIncluder = (fs::path(std::string(includingPath)).parent_path() / relative).lexically_normal().string();
    for (const std::string& candidate : {besideIncluder, relative.lexically_normal().string()}) {
        auto found = files_.find(candidate);
        if (found != files_.end()) return SourceText{found->first, found->second};
    }
    return std::nullopt;
}

}  // namespace pellam::rc
