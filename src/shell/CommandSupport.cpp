#include "shell/CommandSupport.h"

#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"
#include "shell/EditorState.h"
#include "ui/MessageBox.h"

namespace bp::shell {

int16_t tell(const EditorState& state, std::string_view text, int16_t buttons, int16_t textColour)
{
    return ui::messageBox(text, buttons, state.screen, &state.font, textColour);
}

std::unique_ptr<ui::TextPanel> makeWaitPanel(gfx::Surface screen, const gfx::Font* font)
{
    return std::make_unique<ui::TextPanel>(100, 95, 220, 111, kFaceColour, kLightColour, kDarkColour, 1, screen,
                                           "Please Wait...", font, 1, ui::align::Centre, ui::align::Centre, 2);
}

bool namesProtectedFile(std::string_view typed, std::string_view name)
{
    if (platform::sameNameIgnoringCase(typed, name))
        return true;
    if (typed.empty())
        return false;
    // A path such as "./default.pal" reaches the same file.
    std::error_code error;
    const auto typedPath = std::filesystem::weakly_canonical(platform::resolveFileName(typed), error);
    if (error)
        return false;
    const auto protectedPath = std::filesystem::weakly_canonical(platform::resolveFileName(name), error);
    if (error)
        return false;
    return platform::sameNameIgnoringCase(typedPath.string(), protectedPath.string());
}

}  // namespace bp::shell
