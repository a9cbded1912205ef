#pragma once

#include <cstddef>
#include <cstdint>

namespace bp::platform {

// The CRC-32 of zlib's crc32() (the reflected polynomial 0xEDB88320, as in
// PNG and gzip), for the browser build, which has no zlib: `crc` is the value
// so far (0 to begin), the result the value after `bytes`.
uint32_t crc32(uint32_t crc, const uint8_t* bytes, std::size_t count);

}  // namespace bp::platform
