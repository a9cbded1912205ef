#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "shell/Command.h"
#include "ui/BevelPanel.h"
#include "ui/DrawContext.h"

namespace bp::shell {

struct EditorState;

// One line of the help: a heading (no `does`), or keys and what they do (no
// `keys`: the description goes on from the line before).
struct HelpLine {
    std::string_view keys {};
    std::string_view does {};
};

// The keys and mouse actions of the main screen, page after page: the
// first two from the key table and the menu items' keys.
std::span<const std::span<const HelpLine>> helpPages();

// The help in a raised panel over the main screen, in the dialogs' colours,
// one page at a time: PgDn and PgUp turn the pages, any other key or a press
// of a mouse button ends it, and hiding it puts the screen back.
class HelpPanel : public ui::BevelPanel {
public:
    // Rows of a page; characters of a line, and of the keys' column.
    static constexpr int16_t kRows = 17;
    static constexpr int16_t kColumns = 37;
    static constexpr int16_t kKeyColumns = 14;

    HelpPanel(const ui::DrawContext& context, std::span<const std::span<const HelpLine>> pages);
    ~HelpPanel() override;

    // The panel and the page shown.
    void show() override;
    ui::EventResult handleEvent(const input::Event& event) override;
    int16_t page() const { return m_page; }

private:
    void drawPage();

    const gfx::Font* m_font { nullptr };
    std::span<const std::span<const HelpLine>> m_pages {};
    int16_t m_page { 0 };
};

// F1: the help, until a key or a click ends it.
Outcome helpCommand(EditorState& state);

}  // namespace bp::shell
