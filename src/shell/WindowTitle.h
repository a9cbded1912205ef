#pragma once

#include <string>

namespace bp::doc {
class Document;
}

namespace bp::shell {

// "Bitpaint - " and the set's file name ("untitled" before it has one), with
// "*" after it while the set has changes since it was opened, made new or
// saved.
std::string windowTitleOf(const doc::Document& document);

// Keeps the window's title that of the document, and the machine told
// whether the set has unsaved changes: the machine is told only of changes.
class WindowTitle {
public:
    void show(const doc::Document& document);

private:
    std::string m_shown {};
    bool m_unsaved { false };
};

}  // namespace bp::shell
