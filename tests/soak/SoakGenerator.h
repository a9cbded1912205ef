#pragma once

// The soak's user: an endless seeded stream of pointer moves, presses,
// releases, drags, keys and typed text, one input step for each poll.
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/HeadlessMachine.h"

namespace bp::soak {

class SoakGenerator {
public:
    explicit SoakGenerator(uint64_t seed);

    // The step for the next poll.
    platform::InputStep next();

    // The last actions made, oldest first, one a line, each with the poll
    // (counted across runs, from 1) of its first step.
    std::string recentActions() const;

    uint64_t stepsMade() const { return m_steps; }
    // A number below `n` (n > 0), from the same stream.
    uint32_t below(uint32_t n);

private:
    void makeAction();
    void log(std::string what);

    void moveAnywhere();
    void moveNear();
    void clickIn(int x1, int y1, int x2, int y2, uint16_t buttons);
    // A click in the pixel editor with Shift, Ctrl or both held.
    void toolClick();
    void drag();
    void programKey();
    void chooseFromMenu();
    void chooseWithPointer();
    void typeText();
    void fillForm();
    void randomKey();

    void push(platform::InputStep::Kind kind, int x, int y, uint16_t value);
    void key(uint16_t code) { push(platform::InputStep::Kind::Key, 0, 0, code); }
    void type(std::string_view text);
    std::string textToType();

    std::mt19937_64 m_random;
    std::deque<platform::InputStep> m_pending {};
    uint64_t m_steps { 0 };
    int m_x { 160 };
    int m_y { 100 };

    struct Logged {
        uint64_t poll { 0 };
        std::string what {};
    };
    static constexpr std::size_t kLogged = 24;
    std::vector<Logged> m_log {};
    std::size_t m_logNext { 0 };
};

}  // namespace bp::soak
