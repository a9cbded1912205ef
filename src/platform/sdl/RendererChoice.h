#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bp::platform {

// How the window draws: through the accelerated renderer (OpenGL) or SDL's
// software framebuffer, written directly. Where OpenGL is itself a software
// rasteriser the accelerated path only adds threads, memory and a whole
// picture's work for every present, so the framebuffer is used there.
// BITPAINT_RENDERER=software or =accelerated overrides the choice.
class RendererChoice {
public:
    enum class Kind { Accelerated, Software };
    static constexpr const char* kVariable = "BITPAINT_RENDERER";

    // The kind a setting of the variable asks for; none for an unset,
    // empty or unknown value.
    static std::optional<Kind> fromSetting(const char* value);
    // Whether an OpenGL renderer string names a software rasteriser.
    static bool isSoftwareRasteriser(std::string_view glRenderer);
    // The kind for a video driver given what is known of its OpenGL: whether
    // it can render directly to hardware at all (false settles it), and else
    // the renderer string (empty: no OpenGL).
    static Kind forDisplay(bool directRendering, const std::optional<std::string>& glRenderer);

    // The choice for the video driver that is to start, before SDL starts it
    // and before any window exists: the variable, else what the display
    // offers. May ask OpenGL in a short-lived child process, so that its
    // libraries and threads never load into this one.
    static Kind choose(std::string_view videoDriver);

    // SDL's hints for the kind; to be set before the window is created.
    static void applyHints(Kind kind);
};

}  // namespace bp::platform
