#pragma once

#include <string>
#include <string_view>

namespace bp::doc {
class Document;
}

namespace bp::shell {

// "Bitpaint - " and the set's file name ("untitled" before it has one), with
// "*" after it while the set has changes since it was opened, made new or
// saved, then " - " and what the pixel editor tells of its tool and mirror
// mode, unless that is nothing (the pencil without a mirror: `tool` empty).
std::string windowTitleOf(const doc::Document& document, std::string_view tool = {});

// Keeps the window's title that of the document, and the machine told
// whether the set has unsaved changes: the machine is told only of changes.
class WindowTitle {
public:
    void show(const doc::Document& document, std::string_view tool = {});

private:
    std::string m_shown {};
    bool m_unsaved { false };
    // What the title shown was made from: the loop asks at every poll, and
    // most polls change none of it.
    bool m_made { false };
    std::string m_name {};
    bool m_madeUnsaved { false };
    std::string m_tool {};
};

}  // namespace bp::shell
