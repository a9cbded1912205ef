/*
 * Defines the constructor and destructor where the types owned by the unique_ptr members are
 * complete, as deleting them requires; the clipboard starts out allocated.
 */
#include "shell/EditorState.h"

#include "doc/CellBlock.h"
#include "doc/Document.h"
#include "doc/JournalWriter.h"
#include "shell/ColourCycling.h"
#include "shell/Forms.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SheetView.h"
#include "sprite/SpriteList.h"
#include "ui/MenuBar.h"
#include "ui/TextPanel.h"

namespace bp::shell {

EditorState::EditorState() : clipboard(std::make_unique<doc::CellBlock>()) {}
EditorState::~EditorState() = default;

}  // namespace bp::shell
