// Which way the window draws: the variable decides when set, else software
// rasterisers and displays without direct rendering get the framebuffer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sdl/RendererChoice.h"

namespace bp::platform {
namespace {

using Kind = RendererChoice::Kind;

// Case is ignored but the whole word must match: "soft" is not taken for "software". Unknown words
// give no kind, just like an unset variable, and so leave the choice to detection.
TEST(RendererChoice, TheVariableNamesAKindOrNothing)
{
    const struct {
        const char* value;
        std::optional<Kind> kind;
    } cases[] = {
        { nullptr, std::nullopt },        { "", std::nullopt },
        { "software", Kind::Software },   { "SOFTWARE", Kind::Software },
        { "accelerated", Kind::Accelerated }, { "Accelerated", Kind::Accelerated },
        { "auto", std::nullopt },         { "soft", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RendererChoice::fromSetting(c.value), c.kind) << (c.value ? c.value : "(unset)");
}

TEST(RendererChoice, SoftwareRasterisersAndNoDirectRenderingGetTheFramebuffer)
{
    // The AMD row mentions LLVM and is still accelerated, so that word alone must not mark a
    // software rasteriser. The last row shows that missing direct rendering outweighs a hardware
    // renderer's name.
    const struct {
        bool direct;
        std::optional<std::string> renderer;
        Kind kind;
    } cases[] = {
        { true, "llvmpipe (LLVM 15.0.6, 256 bits)", Kind::Software },
        { true, "softpipe", Kind::Software },
        { true, "Software Rasterizer (swrast)", Kind::Software },
        { true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Kind::Accelerated },
        { true, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", Kind::Accelerated },
        { true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", Kind::Accelerated },
        { true, std::nullopt, Kind::Software },
        { false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Kind::Software },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RendererChoice::forDisplay(c.direct, c.renderer), c.kind) << c.renderer.value_or("(no OpenGL)");
}

TEST(RendererChoice, TheVariableOverridesBothWays)
{
    // Starts out null; choose could fill it in, and the last check requires that it did not.
    RendererChoice::Connection asked;
    for (const char* value : { "software", "accelerated" }) {
        // Changes the environment of the whole test process, so the variable has to be removed
        // again before the check without it and for tests that run later.
        setenv(RendererChoice::kVariable, value, 1);
        // Dereferencing is valid because both words are ones fromSetting knows.
        EXPECT_EQ(RendererChoice::choose("dummy", asked), *RendererChoice::fromSetting(value)) << value;
    }
    unsetenv(RendererChoice::kVariable);
    EXPECT_EQ(RendererChoice::choose("dummy", asked), Kind::Software) << "a display-less driver has no OpenGL to use";
    EXPECT_EQ(asked, nullptr) << "nothing asked an X server";
}

}  // namespace
}  // namespace bp::platform
