#include "shell/CommandSupport.h"

#include <filesystem>
#include <system_error>

#include "files/SheetLayout.h"
#include "platform/FileNames.h"
#include "shell/EditorState.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "sprite/SpriteSet.h"
#include "ui/Dialog.h"
#include "ui/MessageBox.h"

namespace bp::shell {

int16_t tell(const EditorState& state, std::string_view text, int16_t buttons, int16_t textColour)
{
    return ui::messageBox(text, buttons, state.screen, &state.font, textColour);
}

void tellOk(const EditorState& state, std::string_view text) { tellOk(state, text, state.messageColour); }

void tellOk(const EditorState& state, std::string_view text, int16_t textColour)
{
    tell(state, text, ui::button::OK, textColour);
}

std::unique_ptr<ui::TextPanel> makeWaitPanel(gfx::Surface screen, const gfx::Font* font)
{
    return std::make_unique<ui::TextPanel>(100, 95, 220, 111, kFaceColour, kLightColour, kDarkColour, 1, screen,
                                           "Please Wait...", font, 1, ui::align::Centre, ui::align::Centre, 2);
}

void cutSprites(sprite::SpriteSet& sprites, const uint8_t* sheetPixels)
{
    for (int16_t i = 0; i < sprites.frameCount(); ++i) {
        int16_t x = 0;
        int16_t y = 0;
        files::sheetPlace(i, sprites.width(), sprites.height(), x, y);
        sprites.grabFrame(sheetPixels, i, x, y);
    }
}

std::unique_ptr<sprite::PalettePicker> makePicker(const EditorState& state, gfx::ConstPalette palette)
{
    return std::make_unique<sprite::PalettePicker>(32, 8, 158, 158, 319, 199, 0, state.cursorColour, palette,
                                                   state.screen);
}

std::unique_ptr<sprite::PixelEditor> makeEditor(const EditorState& state, sprite::SpriteSet& sprites,
                                                sprite::PalettePicker& picker)
{
    return std::make_unique<sprite::PixelEditor>(sprites.width(), sprites.height(), 5, 19, 155, 195, state.gridColour,
                                                 state.cursorColour, sprites.frame(0), &picker, state.screen);
}

std::unique_ptr<sprite::SpriteList> makeSpriteList(const EditorState& state, sprite::SpriteSet& sprites,
                                                   sprite::PixelEditor& editor)
{
    return std::make_unique<sprite::SpriteList>(160, 20, 314, 155, kFaceColour, kLightColour, kDarkColour,
                                                state.screen, &state.font, state.textColour, &sprites, &editor,
                                                state.bevelWidth);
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
