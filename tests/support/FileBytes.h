#pragma once

// Files as bytes, for tests and benchmarks that make and read files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace bp::test {

using Bytes = std::vector<uint8_t>;

// Every byte of a file (none when it cannot be read).
inline Bytes readBytes(const std::filesystem::path& name)
{
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file made to hold exactly `bytes`.
inline void writeBytes(const std::filesystem::path& name, const Bytes& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bp::test
