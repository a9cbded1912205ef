#pragma once

// The one part of zlib the program uses, for the browser build: emscripten's
// own zlib port cannot be fetched here. Only that build puts this folder on
// its include path.
#include <cstddef>
#include <cstdint>

#include "platform/Crc32.h"

using uLong = unsigned long;
using uInt = unsigned int;
using Bytef = unsigned char;
#define Z_NULL nullptr

inline uLong crc32(uLong crc, const Bytef* buf, uInt len)
{
    return bp::platform::crc32(static_cast<uint32_t>(crc), buf, len);
}
