// pxlib's header for C++: its declarations have C linkage.
#pragma once

extern "C" {
#include <paradox.h>
}
