#pragma once

// Running the companion commands and the peers that judge what they write.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bp::exporter::test {

// A shell command's exit code; -1 when it did not exit.
inline int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A Python that has Pillow; empty when none has.
inline std::string pillowPython()
{
    for (const char* python : { "python3", "/usr/bin/python3" }) {
        if (run(std::string(python) + " -c 'import PIL' >/dev/null 2>&1") == 0)
            return python;
    }
    return {};
}

inline std::string fileText(const std::string& name)
{
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace bp::exporter::test
