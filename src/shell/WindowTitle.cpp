/*
 * Builds the window title and hands it to the machine only when it differs from the last one, so
 * that show is cheap to call repeatedly. It compares the inputs first, which saves building a
 * string, and the finished title second.
 */
#include "shell/WindowTitle.h"

#include "doc/Document.h"
#include "platform/Machine.h"

namespace bp::shell {

std::string windowTitleOf(const doc::Document& document, std::string_view tool)
{
    const std::string& name = document.fileName();
    return "Bitpaint - " + (name.empty() ? std::string("untitled") : name) +
           (document.history().isModified() ? "*" : "") + (tool.empty() ? "" : " - " + std::string(tool));
}

void WindowTitle::show(const doc::Document& document, std::string_view tool)
{
    const bool unsaved = document.history().isModified();
    if (unsaved != m_unsaved) {
        m_unsaved = unsaved;
        platform::machine().setUnsavedChanges(unsaved);
    }
    if (m_made && unsaved == m_madeUnsaved && tool == m_tool && document.fileName() == m_name)
        return;
    m_made = true;
    m_madeUnsaved = unsaved;
    m_tool.assign(tool);
    m_name = document.fileName();
    std::string title = windowTitleOf(document, tool);
    // Different inputs can give one title: an unnamed set and a file called "untitled" read the
    // same.
    if (title == m_shown)
        return;
    m_shown = std::move(title);
    platform::machine().setWindowTitle(m_shown);
}

}  // namespace bp::shell
