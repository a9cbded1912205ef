#include "TestSupport.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace bp::test {

std::string savePicture(const platform::HeadlessMachine& machine, const std::string& name)
{
    std::string path = std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png";
    if (!machine.savePicture(path))
        throw std::runtime_error("cannot write picture " + path);
    return path;
}

TempFolder::TempFolder()
{
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("bitpaint-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            m_path = candidate;
            break;
        }
    }
    if (m_path.empty())
        throw std::runtime_error("cannot make a temporary folder");
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code error;
    std::filesystem::current_path(m_previous, error);
    std::filesystem::remove_all(m_path, error);
}

void TempFolder::copyDataFiles() const
{
    for (const auto& entry : std::filesystem::directory_iterator(runFolder())) {
        auto name = entry.path().filename().string();
        bool data = name.size() > 4 && (name.ends_with(".PAL") || name.ends_with(".DAT"));
        if (entry.is_regular_file() && data)
            std::filesystem::copy_file(entry.path(), m_path / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

std::filesystem::path runFolder() { return BITPAINT_RUN_DIR; }
std::filesystem::path sourceFolder() { return BITPAINT_SOURCE_DIR; }

}  // namespace bp::test
