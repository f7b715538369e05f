// Visibility markers for what libpellam-platform.so shows to its callers.
#pragma once

// A C++ function or class of the platform that other libraries and the tests may call.
#define PLATFORM_EXPORT __attribute__((visibility("default")))

// A function of the system's API: unmangled, as the system names it.
#define PLATFORM_API extern "C" PLATFORM_EXPORT
