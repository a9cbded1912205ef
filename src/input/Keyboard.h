#pragma once

#include <cstdint>

namespace bp::input {

// The next waiting key as scan code * 256 + character code, 0 at once if none.
uint16_t readKey();
// Either Shift key is held now.
bool shiftHeld();

// Key codes the program acts on.
namespace key {
constexpr uint16_t Esc = 0x011B;
constexpr uint16_t Enter = 0x1C0D;
constexpr uint16_t Backspace = 0x0E08;
constexpr uint16_t Tab = 0x0F09;
constexpr uint16_t ShiftTab = 0x0F00;
constexpr uint16_t Space = 0x3920;
constexpr uint16_t Left = 0x4B00;
constexpr uint16_t Right = 0x4D00;
constexpr uint16_t Up = 0x4800;
constexpr uint16_t Down = 0x5000;
constexpr uint16_t Home = 0x4700;
constexpr uint16_t End = 0x4F00;
constexpr uint16_t PgUp = 0x4900;
constexpr uint16_t PgDn = 0x5100;
constexpr uint16_t Insert = 0x5200;
constexpr uint16_t Delete = 0x5300;
constexpr uint16_t KeypadMinus = 0x4A2D;
constexpr uint16_t KeypadPlus = 0x4E2B;
constexpr uint16_t AltF = 0x2100;
constexpr uint16_t AltB = 0x3000;
constexpr uint16_t AltC = 0x2E00;
constexpr uint16_t AltA = 0x1E00;
constexpr uint16_t AltM = 0x3200;
constexpr uint16_t AltX = 0x2D00;
constexpr uint16_t CtrlR = 0x1312;
// Ctrl+Shift+Z gives the code of Ctrl+Z; the shift flags tell them apart.
constexpr uint16_t CtrlY = 0x1519;
constexpr uint16_t CtrlZ = 0x2C1A;
constexpr uint16_t F1 = 0x3B00;
}  // namespace key

}  // namespace bp::input
