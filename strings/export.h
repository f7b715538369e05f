// The one macro that makes a function an export of libpellam.so.
#pragma once

#define PELLAM_EXPORT extern "C" __attribute__((visibility("default")))
