#pragma once

// A player's run on the headless machine: a patterned background, sprites
// painted so that each frame can be told apart on the screen, and a record of
// every poll and every wait with what the screen showed at that moment.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "anim/AnimationPlayer.h"
#include "doc/SequenceSet.h"
#include "doc/SpriteSet.h"
#include "gfx/Surface.h"
#include "input/Input.h"
#include "platform/headless/HeadlessMachine.h"
#include "support/ForwardingMachine.h"

namespace bp::anim::test {

// Frame i is filled with colour kFrameColour + i, except its top-left pixel,
// which is 0 (transparent): the background must show through it.
constexpr uint8_t kFrameColour = 40;

inline uint8_t backgroundAt(int x, int y)
{
    return static_cast<uint8_t>(100 + (x * 7 + y * 3) % 50);
}

class RecordingMachine final : public bp::test::ForwardingMachine {
public:
    explicit RecordingMachine(platform::HeadlessMachine& inner) : ForwardingMachineTo(inner) {}

    std::function<void(uint32_t)> onWait {};
    std::function<void()> onRetrace {};
    std::function<void()> onPoll {};

    void wait(uint32_t microseconds) override
    {
        if (onWait)
            onWait(microseconds);
        m_inner.wait(microseconds);
    }
    void waitRetrace() override
    {
        if (onRetrace)
            onRetrace();
        m_inner.waitRetrace();
    }
    void pollDevices() override
    {
        if (onPoll)
            onPoll();
        m_inner.pollDevices();
    }
};

// One wait: when it began, how long (0 for a wait for the next retrace),
// where the sprite stood and which frame the screen showed there (-1 when none
// of the set's frames).
struct Wait {
    uint64_t at { 0 };
    uint32_t microseconds { 0 };
    bool retrace { false };
    int16_t x { 0 };
    int16_t y { 0 };
    int frame { -1 };
    uint64_t pollsBefore { 0 };
};

class PlayerRun {
public:
    explicit PlayerRun(int16_t count = 8, int16_t width = 24, int16_t height = 24)
    {
        machine.setVideoMode(platform::Machine::kGraphicsMode);
        uint8_t* screen = machine.screenMemory();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                screen[y * 320 + x] = backgroundAt(x, y);
        work.assign(screen, screen + gfx::kSurfaceBytes);
        sprites = std::make_unique<doc::SpriteSet>(count, width, height);
        for (int16_t i = 0; i < count; ++i) {
            std::memset(sprites->frame(i), kFrameColour + i, static_cast<std::size_t>(width * height));
            sprites->frame(i)[0] = 0;
        }
        before.assign(screen, screen + gfx::kSurfaceBytes);
        recorder.onWait = [this](uint32_t us) {
            waits.push_back({ machine.microsecondsNow(), us, false, posX(), posY(), frameShown(), machine.pollCount() });
        };
        recorder.onRetrace = [this] {
            waits.push_back({ machine.microsecondsNow(), 0, true, posX(), posY(), frameShown(), machine.pollCount() });
        };
    }

    // The run's player, over the screen with `work` as its work surface.
    AnimationPlayer& player(const doc::SequenceSet& sequences)
    {
        return m_player.emplace(*sprites, sequences, machine.screenMemory(), work.data());
    }
    // Where the player's sprite is (the top left before there is a player).
    int16_t posX() const { return m_player ? m_player->sprite().posX() : int16_t { 0 }; }
    int16_t posY() const { return m_player ? m_player->sprite().posY() : int16_t { 0 }; }

    // The frame the screen shows at the sprite's place, judged by a pixel
    // inside it; -1 when it is none of the set's.
    int frameShown() const
    {
        const int16_t x = static_cast<int16_t>(posX() + sprites->width() / 2);
        const int16_t y = static_cast<int16_t>(posY() + sprites->height() / 2);
        const int value = machine.pixel(x, y) - kFrameColour;
        return value >= 0 && value < sprites->frameCount() ? value : -1;
    }

    std::vector<int> framesShown() const
    {
        std::vector<int> out;
        for (const Wait& w : waits)
            out.push_back(w.frame);
        return out;
    }

    bool screenAsBefore() const { return std::memcmp(machine.screen(), before.data(), before.size()) == 0; }

    platform::HeadlessMachine machine {};
    RecordingMachine recorder { machine };
    platform::MachineScope scope { recorder };
    input::Input devices {};
    std::vector<uint8_t> work {};
    std::unique_ptr<doc::SpriteSet> sprites {};
    std::vector<uint8_t> before {};
    std::vector<Wait> waits {};

private:
    std::optional<AnimationPlayer> m_player {};
};

}  // namespace bp::anim::test
