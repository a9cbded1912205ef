#include "shell/HelpScreen.h"

#include <array>
#include <string>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Primitives.h"
#include "input/Input.h"
#include "input/Keyboard.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "shell/EditorState.h"
#include "shell/KeyTable.h"
#include "shell/MenuEntries.h"
#include "ui/Colours.h"
#include "ui/InterfaceColours.h"
#include "ui/Modal.h"

namespace bp::shell {

namespace {

constexpr std::array<HelpLine, 16> kMenus { {
    { "Menus", "" },
    { "Left, Right", "the menu beside it" },
    { "Tab", "the menu to the right" },
    { "Up, Down", "move the highlight" },
    { "Enter", "choose the item" },
    { "Esc", "close the menu" },
    { "click outside", "close it too" },
    { "", "" },
    { "Dialogs", "" },
    { "Tab", "next field" },
    { "Shift+Tab", "previous field" },
    { "Enter, Esc", "leftmost, rightmost" },
    { "Alt+Y N O C", "Yes, No, OK, Cancel" },
    { "", "" },
    { "View", "" },
    { "key, release", "end the view" },
} };

constexpr std::array<HelpLine, 16> kColours { {
    { "Edit Color", "" },
    { "R, G, B", "red, green or blue" },
    { "PgDn, Down", "the part -10, -1" },
    { "Up, PgUp", "the part +1, +10" },
    { "Alt+R", "back to the start" },
    { "", "" },
    { "Quick and Full Animate", "" },
    { "+ or =", "faster" },
    { "- or _", "slower" },
    { "Ctrl+S", "the start speed" },
    { "Esc", "end the animation" },
    { "", "" },
    { "Full Animate", "" },
    { "arrows, Space", "move; stand still" },
    { "x X, y Y", "step smaller, larger" },
    { "", "(across, up and down)" },
} };

// The menu items' keys, as the first page lists them after the keys that
// open the menus.
constexpr std::array kMenuKeys { Command::Exit, Command::Save };

std::string_view heading(KeyPlace place)
{
    switch (place) {
    case KeyPlace::Anywhere:
        return "Anywhere";
    case KeyPlace::Editor:
        return "Pixel editor";
    case KeyPlace::Picker:
        return "Palette";
    }
    return {};
}

// Keys and what they do: the first line beside the keys, the others under it.
void addLines(std::vector<HelpLine>& page, std::string_view keys, std::span<const std::string_view> help)
{
    for (const std::string_view does : help) {
        if (does.empty())
            break;
        page.push_back(HelpLine { keys, does });
        keys = {};
    }
}

// A heading and the key table's rows of `place`; on the first page the menu
// items' keys follow the keys that open the menus.
void addPlace(std::vector<HelpLine>& page, KeyPlace place)
{
    page.push_back(HelpLine { heading(place), {} });
    for (const KeyRow& row : keyRows()) {
        if (row.place != place)
            continue;
        addLines(page, row.keys, row.help);
        if (row.action != KeyAction::OpenMenu)
            continue;
        for (const Command command : kMenuKeys) {
            const MenuEntry& entry = *entryOf(command);
            addLines(page, entry.keyName, std::span(&entry.help, 1));
        }
    }
}

// Lines onto pages of at most the panel's rows. A key's lines stay on one
// page; a page that goes on from the one before starts with the heading it
// was under.
void addPaged(std::vector<std::vector<HelpLine>>& pages, std::span<const HelpLine> lines)
{
    pages.emplace_back();
    std::string_view heading;
    for (std::size_t first = 0; first < lines.size();) {
        std::size_t end = first + 1;
        while (end < lines.size() && lines[end].keys.empty() && !lines[end].does.empty())
            ++end;
        const bool isHeading = lines[first].does.empty() && !lines[first].keys.empty();
        const bool isBlank = lines[first].does.empty() && lines[first].keys.empty();
        if (pages.back().size() + (end - first) > static_cast<std::size_t>(HelpPanel::kRows)) {
            pages.emplace_back();
            if (!isHeading && !heading.empty())
                pages.back().push_back(HelpLine { heading, {} });
        }
        if (isHeading)
            heading = lines[first].keys;
        if (!(isBlank && pages.back().empty()))
            pages.back().insert(pages.back().end(), lines.begin() + static_cast<std::ptrdiff_t>(first),
                                lines.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
    }
}

// The first pages from the key table and the menu items' keys; the others
// are the keys of the menus, dialogs and commands, which those read
// themselves.
struct Pages {
    Pages()
    {
        std::vector<HelpLine> anywhere;
        addPlace(anywhere, KeyPlace::Anywhere);
        std::vector<HelpLine> widgets;
        addPlace(widgets, KeyPlace::Editor);
        widgets.push_back(HelpLine {});
        addPlace(widgets, KeyPlace::Picker);
        addPaged(built, anywhere);
        addPaged(built, widgets);
        for (const std::vector<HelpLine>& page : built)
            pages.emplace_back(page);
        pages.emplace_back(kMenus);
        pages.emplace_back(kColours);
    }

    std::vector<std::vector<HelpLine>> built;
    std::vector<std::span<const HelpLine>> pages;
};

// The panel nearly fills the screen; text stands in 37 columns of 17 rows
// between a title and a line that says how to go on.
constexpr ui::Rect kPanel { 4, 2, 315, 197 };
// These places are screen coordinates, not offsets from the panel, so moving kPanel means changing
// them as well.
constexpr int16_t kLeft = 12;
// The column is counted at 8 pixels a character: 12 + 14 * 8 = 124. Keys longer than 14 characters
// would run into the description.
constexpr int16_t kDoesLeft = kLeft + HelpPanel::kKeyColumns * 8;
constexpr int16_t kTitleTop = 8;
// Row 17, the last that fits, starts at 22 + 16 * 9 = 166, above the lower rule at 184 - 4 = 180.
constexpr int16_t kFirstRow = 22;
constexpr int16_t kRowHeight = 9;
constexpr int16_t kFooterTop = 184;
constexpr auto kTextColour = static_cast<uint8_t>(ui::kTextColour);
// Headings stand out as messages do.
constexpr auto kHeadingColour = static_cast<uint8_t>(ui::kMessageColour);
// The lines round the text and the line that says how to go on.
constexpr uint8_t kRuleColour = 8;

uint8_t shownText(uint8_t colour) { return static_cast<uint8_t>(ui::shown(colour)); }

}  // namespace

std::span<const std::span<const HelpLine>> helpPages()
{
    static const Pages built;
    return built.pages;
}

// The font and the pages are referred to, not copied, so both must outlive the panel. There must
// be at least one page, because drawPage takes page 0 without checking.
HelpPanel::HelpPanel(const ui::DrawContext& context, std::span<const std::span<const HelpLine>> pages)
    : BevelPanel(kPanel, ui::kWidgetColours, ui::kBevelWidth, true, context.surface)
    , m_font(context.font)
    , m_pages(pages)
{
}

// Covers a panel that goes out of scope while still shown, for example through an exception. After
// an ordinary hide() there is nothing left to do.
HelpPanel::~HelpPanel()
{
    if (isVisible())
        hide();
}

void HelpPanel::show()
{
    // Held over both steps, so the pointer does not come back between the panel and its first
    // page. drawPage holds one of its own because page turns call it directly.
    input::PointerSuspended hidden;
    BevelPanel::show();
    drawPage();
}

void HelpPanel::drawPage()
{
    input::PointerSuspended hidden;
    // Inside the bevel.
    constexpr int16_t inside = 3;
    gfx::fillRect(static_cast<int16_t>(x1() + inside), static_cast<int16_t>(y1() + inside),
                  static_cast<int16_t>(x2() - inside), static_cast<int16_t>(y2() - inside),
                  ui::shown(getColour()), getSurface());
    const std::string title = "Keys and Mouse - " + std::to_string(m_page + 1) + " of " + std::to_string(m_pages.size());
    const auto titleLeft = static_cast<int16_t>(160 - static_cast<int16_t>(title.size()) * m_font->glyphWidth / 2);
    gfx::drawText(*m_font, titleLeft, kTitleTop, shownText(kTextColour), title.c_str(), getSurface());
    gfx::drawHLine(kLeft, kTitleTop + 10, static_cast<int16_t>(x2() - 8), ui::shown(kRuleColour), getSurface());

    int16_t top = kFirstRow;
    for (const HelpLine& line : m_pages[static_cast<std::size_t>(m_page)]) {
        const std::string keys(line.keys);
        const std::string does(line.does);
        if (does.empty()) {
            gfx::drawText(*m_font, kLeft, top, shownText(kHeadingColour), keys.c_str(), getSurface());
        } else {
            gfx::drawText(*m_font, kLeft, top, shownText(kTextColour), keys.c_str(), getSurface());
            gfx::drawText(*m_font, kDoesLeft, top, shownText(kTextColour), does.c_str(), getSurface());
        }
        top = static_cast<int16_t>(top + kRowHeight);
    }

    const bool more = m_page + 1 < static_cast<int16_t>(m_pages.size());
    const char* footer = m_page == 0 ? (more ? "PgDn: more   other keys: close" : "Any key: close")
                         : more      ? "PgUp PgDn: pages   others: close"
                                     : "PgUp: back   other keys: close";
    gfx::drawHLine(kLeft, kFooterTop - 4, static_cast<int16_t>(x2() - 8), ui::shown(kRuleColour), getSurface());
    gfx::drawText(*m_font, kLeft, kFooterTop, shownText(kRuleColour), footer, getSurface());
}

ui::EventResult HelpPanel::handleEvent(const input::Event& event)
{
    if (event.isKey()) {
        const auto last = static_cast<int16_t>(m_pages.size() - 1);
        if (event.keyCode() == platform::key::PgDn || event.keyCode() == platform::key::PgUp) {
            // The page is held between 0 and `last`: PgDn on page 3 of 0 to 3 gives min(4, 3) = 3,
            // and PgUp on page 0 gives max(-1, 0) = 0.
            const int16_t page = event.keyCode() == platform::key::PgDn ? std::min<int16_t>(m_page + 1, last)
                                                                      : std::max<int16_t>(m_page - 1, 0);
            if (page != m_page) {
                m_page = page;
                drawPage();
            }
            // Counts as handled even when the page did not change, so PgDn on the last page does
            // not close the help.
            return ui::EventResult::handled();
        }
        return ui::EventResult::ended();
    }
    // Only a press ends the help; moving the mouse or letting a button go is ignored.
    if (event.isMouse() && (event.leftPressed() || event.rightPressed()))
        return ui::EventResult::ended();
    return ui::EventResult::ignored();
}

Outcome helpCommand(EditorState& state)
{
    HelpPanel panel(ui::DrawContext { state.screen, &state.font }, helpPages());
    input::mouse().show();
    panel.show();
    const ui::EventResult result = ui::runModal(panel);
    // The press that ended the help is spent: its release falls on the main
    // screen and must do nothing there.
    input::devices().spendPress();
    // Hidden before the outcome is returned, so whatever the caller shows next is drawn over the
    // restored main screen.
    panel.hide();
    // A close request is passed on as Closed, which makes the command loop ask Exit's question;
    // any other ending is an ordinary Done.
    return result.closed() ? Outcome::Closed : Outcome::Done;
}

}  // namespace bp::shell
