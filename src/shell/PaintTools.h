#pragma once

namespace bp::sprite {
class PixelEditor;
}

namespace bp::shell {

// Fills, in the sprite the editor shows, the area of the colour under its
// cursor (cells that meet by an edge) with the current colour, and draws it.
void fillFromCursor(sprite::PixelEditor& editor);
// Paints the straight line from the last cell painted to the cell under the
// editor's cursor (only that cell when none was painted yet).
void lineToCursor(sprite::PixelEditor& editor);

}  // namespace bp::shell
