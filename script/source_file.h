// Loading a script or library source: plain text, or the marker format in which each block
// (Uses, Type, Const, Var, a method or proc) stands between ";|BeginMethod|#Object|Name|" and
// ";|EndMethod|#Object|Name|". Both forms give the same blocks to the parser.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pellam::script {

// The largest source file read: 16 MB.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{16} << 20;

inline constexpr const char* kBeginMarker = ";|BeginMethod|";
inline constexpr const char* kEndMarker = ";|EndMethod|";

struct SourceBlock {
    std::string object;  // "#Object" from the marker line; empty in a plain file
    std::string name;    // the block's name from the marker line; empty in a plain file
    int firstLine = 1;   // the file's line number of the block's first line
    std::string text;    // the block's lines, marker lines excluded
};

struct SourceFile {
    std::string path;  // as given, for messages
    bool markerFormat = false;
    std::vector<SourceBlock> blocks;
};

// Splits a source text into its blocks; throws LoadError for unpaired markers, markers whose
// names differ, or code outside every block of a marker-format file.
SourceFile splitSource(const std::string& path, const std::string& text);

// Reads and splits a file; throws LoadError when it cannot be read or is larger than the limit.
SourceFile loadSourceFile(const std::string& path);

}  // namespace pellam::script
