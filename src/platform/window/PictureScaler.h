#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/PictureLayout.h"

namespace bp::platform {

// Stretches a small 32-bit picture onto a larger one (the window), each output
// pixel taking the source pixel under its centre, so that a part of the
// source can be shown again on its own and lands exactly where the whole
// picture put it.
class PictureScaler {
public:
    using Rect = PictureLayout::Rect;

    // A source of `sourceWidth` x `sourceHeight` shown in `target` of the output.
    void setLayout(int sourceWidth, int sourceHeight, const Rect& target);
    const Rect& target() const { return m_target; }

    // The output rectangle that shows the source rectangle `part`.
    Rect outputOf(const Rect& part) const;
    // Write the output pixels of source rectangle `part` from `source` (rows
    // of sourceWidth) into `output` (rows of `outputPitch` pixels); returns
    // the output rectangle written.
    Rect scale(const uint32_t* source, const Rect& part, uint32_t* output, int outputPitch) const;

private:
    int m_sourceWidth { 0 };
    int m_sourceHeight { 0 };
    Rect m_target {};
    std::vector<int> m_columnSource {};  // per output column of the target
    std::vector<int> m_rowSource {};     // per output row of the target
};

}  // namespace bp::platform
