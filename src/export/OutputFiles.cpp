#include "export/OutputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <system_error>

#include "files/ReadHandle.h"
#include "platform/SafeFile.h"

namespace bp::exporter {

namespace {

const char* const kProgram = "bitpaint-export: ";

std::string fileKey(const struct stat& status)
{
    return "file " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// What names the file an output lands in: the file itself when it exists;
// else the folder it is to be made in and its name; else (the folder is to
// be made too) its path, made absolute and normal. Outputs other than frames
// land in the file their links lead to, as the save follows them.
std::string identity(const Output& output)
{
    const std::filesystem::path path = output.frame ? output.path : platform::SafeFile::replacedFile(output.path);
    if (path.empty())
        return "unending " + output.path.string();
    struct stat status {};
    if ((output.frame ? ::lstat(path.c_str(), &status) : ::stat(path.c_str(), &status)) == 0)
        return fileKey(status);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (::stat(folder.c_str(), &status) == 0)
        return "entry " + fileKey(status) + "/" + path.filename().string();
    std::error_code error;
    return "path " + std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error).string();
}

// The frames folder, open while the frames are written.
class Folder {
public:
    explicit Folder(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~Folder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd { -1 };
};

// "A, B to C, D": the outputs written so far, a run of frames as its first
// and last.
std::string writtenList(const std::vector<Output>& outputs, std::size_t count)
{
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t last = i;
        while (outputs[i].frame && last + 1 < count && outputs[last + 1].frame)
            ++last;
        list += (list.empty() ? "" : ", ") + outputs[i].path.string();
        if (last > i)
            list += " to " + outputs[last].path.string();
        i = last;
    }
    return list;
}

bool writeOne(const Output& output, const Folder* frames)
{
    auto write = [&output](platform::SafeFile& file) {
        return file.isOpen() && file.write(output.bytes.data(), output.bytes.size()) && file.commit();
    };
    if (output.frame && frames != nullptr) {
        platform::SafeFile file(frames->fd(), output.path.filename().string());
        return write(file);
    }
    platform::SafeFile file(output.path);
    return write(file);
}

}  // namespace

std::string sameFileProblem(const std::string& sheet, const std::vector<Output>& outputs)
{
    std::string input;
    {
        const files::ReadHandle file(sheet);
        struct stat status {};
        if (file.isOpen() && ::fstat(file.fd(), &status) == 0)
            input = fileKey(status);
    }
    std::vector<std::string> seen;
    for (const Output& output : outputs) {
        const std::string key = identity(output);
        if (key == input)
            return output.path.string() + " is the sheet " + sheet + " itself: give the output another name";
        for (std::size_t i = 0; i < seen.size(); ++i) {
            if (seen[i] == key)
                return outputs[i].path.string() + " and " + output.path.string()
                    + " are the same file: give each output a file of its own";
        }
        seen.push_back(key);
    }
    return {};
}

bool writeOutputs(const std::vector<Output>& outputs, const std::string& framesFolder, std::ostream& errors)
{
    std::unique_ptr<Folder> frames;
    if (!framesFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(framesFolder, error);
        frames = std::make_unique<Folder>(framesFolder);
        if (frames->fd() < 0) {
            errors << kProgram << "cannot make the folder " << framesFolder << '\n';
            return false;
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (writeOne(outputs[i], frames.get()))
            continue;
        errors << kProgram << "cannot write " << outputs[i].path.string();
        struct stat status {};
        if (outputs[i].frame && ::lstat(outputs[i].path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
            errors << " (a link: frames are never written through links)";
        if (i > 0)
            errors << "; written before it: " << writtenList(outputs, i);
        errors << '\n';
        return false;
    }
    return true;
}

}  // namespace bp::exporter
