// The 16-bit system's basic types and the constants of its file functions.
#pragma once

#include <cstdint>

using BOOL = int16_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using UINT = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

// A file handle of the KERNEL file functions (_lopen and the rest).
using HFILE = int16_t;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

inline constexpr HFILE HFILE_ERROR = static_cast<HFILE>(-1);

// Access modes of _lopen.
inline constexpr int OF_READ = 0x00;
inline constexpr int OF_WRITE = 0x01;
inline constexpr int OF_READWRITE = 0x02;

// Share modes of _lopen. One process owns every file here, so they are accepted and ignored.
inline constexpr int OF_SHARE_COMPAT = 0x00;
inline constexpr int OF_SHARE_EXCLUSIVE = 0x10;
inline constexpr int OF_SHARE_DENY_WRITE = 0x20;
inline constexpr int OF_SHARE_DENY_READ = 0x30;
inline constexpr int OF_SHARE_DENY_NONE = 0x40;

// Origins of _llseek.
inline constexpr int FILE_BEGIN = 0;
inline constexpr int FILE_CURRENT = 1;
inline constexpr int FILE_END = 2;
