// The desktop program's side of the browser test: the same session on the
// headless machine, in the folder given. Writes main.rgb, the main screen
// through the colour table as the canvas should show it with the pointer on
// the pixel editor's first cell (320 x 200 pixels, red green blue), and
// ART.PCX, the sheet saved after the same painting and the same Save As by
// keys as the browser test makes (session.json lists them, in screen pixels),
// and arrow.txt, the pointer arrow's rows ('X' outline, '.' fill).
//
//   web_reference_session FOLDER
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/ColourTable.h"
#include "platform/KeyCodes.h"
#include "platform/headless/HeadlessMachine.h"
#include "platform/window/PointerArrow.h"
#include "shell/Program.h"
#include "TestSupport.h"

namespace {

using bp::platform::HeadlessMachine;
using bp::platform::InputStep;

// The pixel editor's cells are 6 x 7 screen pixels from (8, 23); the
// picker's colours 5 x 5 from (158, 158).
struct Point {
    int x;
    int y;
};
Point cellCentre(int k, int j) { return { 8 + 6 * k + 3, 23 + 7 * j + 3 }; }

const std::vector<Point> kCells = { { 0, 0 }, { 5, 2 }, { 23, 0 }, { 0, 23 }, { 23, 23 }, { 12, 17 } };
constexpr Point kColour4 { 158 + 5 * 4 + 2, 158 + 2 };

struct Action {
    InputStep step {};
    std::function<void()> then {};
};

InputStep stepOf(InputStep::Kind kind, int x = 0, int y = 0, uint16_t value = 0)
{
    InputStep s;
    s.kind = kind;
    s.x = x;
    s.y = y;
    s.value = value;
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: web_reference_session FOLDER\n";
        return 2;
    }
    // A fresh folder: a sheet left by an earlier run would make Save As ask.
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : { "DEFAULT.PAL", "MELBAX.DAT", "VORLUNE.DAT" })
        std::filesystem::copy_file(bp::test::runFolder() / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream arrow(folder / "arrow.txt");
        for (int r = 0; r < bp::platform::PointerArrow::kHeight; ++r)
            arrow << bp::platform::PointerArrow::row(r) << '\n';
    }
    std::filesystem::current_path(folder);

    HeadlessMachine machine;
    std::deque<Action> actions;
    auto add = [&](InputStep step, std::function<void()> then = {}) { actions.push_back({ step, std::move(then) }); };
    auto idle = [&](int polls) {
        for (int i = 0; i < polls; ++i)
            add(stepOf(InputStep::Kind::Idle));
    };
    auto press = [&](uint16_t code) {
        add(stepOf(InputStep::Kind::Key, 0, 0, code));
        idle(5);
    };
    auto click = [&](Point p) {
        add(stepOf(InputStep::Kind::MoveTo, p.x, p.y));
        add(stepOf(InputStep::Kind::Press, 0, 0, 1));
        add(stepOf(InputStep::Kind::Release, 0, 0, 1));
        idle(5);
    };

    namespace key = bp::platform::key;
    add(stepOf(InputStep::Kind::Key, 0, 0, key::Enter));
    add(stepOf(InputStep::Kind::Key, 0, 0, key::Enter));
    const Point first = cellCentre(0, 0);
    add(stepOf(InputStep::Kind::MoveTo, first.x, first.y));
    idle(50);
    add(stepOf(InputStep::Kind::Idle), [&] {
        std::ofstream out(folder / "main.rgb", std::ios::binary);
        const auto& colours = machine.colours();
        for (int i = 0; i < HeadlessMachine::kScreenBytes; ++i) {
            const uint8_t index = machine.screen()[i];
            for (int c = 0; c < 3; ++c)
                out.put(static_cast<char>(bp::platform::ColourTable::eightBit(colours[index * 3 + c])));
        }
    });
    click(kColour4);
    for (const Point& c : kCells)
        click(cellCentre(c.x, c.y));
    // File > Save As by keys: Alt+F, three times down, Enter; the name; Enter.
    press(key::AltF);
    press(key::Down);
    press(key::Down);
    press(key::Down);
    press(key::Enter);
    // A, R, T, ., P, C, X as the keyboard gives them with Shift.
    for (uint16_t code : { 0x1E41, 0x1352, 0x1454, 0x342E, 0x1950, 0x2E43, 0x2D58 })
        press(code);
    press(key::Enter);
    idle(50);

    machine.setStepSource([&]() -> InputStep {
        if (actions.empty())
            throw bp::platform::ScriptExhausted("the session is over");
        Action a = std::move(actions.front());
        actions.pop_front();
        if (a.then)
            a.then();
        return a.step;
    });
    try {
        bp::shell::runProgram(machine);
    } catch (const bp::platform::ScriptExhausted&) {
    }
    std::printf("reference session written in %s\n", folder.c_str());
    return std::filesystem::exists(folder / "ART.PCX") && std::filesystem::exists(folder / "main.rgb") ? 0 : 1;
}
