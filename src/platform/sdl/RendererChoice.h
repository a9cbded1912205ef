#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct _XDisplay;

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

    // An X connection, closed when let go.
    struct CloseConnection {
        void operator()(_XDisplay* display) const;
    };
    using Connection = std::unique_ptr<_XDisplay, CloseConnection>;

    // The choice for the video driver that is to start, before SDL starts it
    // and before any window exists: the variable, else what the display
    // offers. May ask OpenGL in a short-lived child process, so that its
    // libraries and threads never load into this one. The X connection it
    // asked through is left in `asked`, for the caller to keep until SDL has
    // made its own: an X server whose only client leaves resets itself, and
    // a connection made meanwhile fails.
    static Kind choose(std::string_view videoDriver, Connection& asked);

    // SDL's hints for the kind; to be set before the window is created.
    static void applyHints(Kind kind);
};

}  // namespace bp::platform
