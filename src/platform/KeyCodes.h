#pragma once

#include <cstdint>

namespace bp::platform {

// A key as the PC keyboard service gives it and the program reads it: scan
// code (set 1) * 256 + character code. Every backend makes these codes and
// everything above the machine compares with them.
constexpr uint16_t keyCode(uint8_t scan, uint8_t character)
{
    return static_cast<uint16_t>((scan << 8) | character);
}
// The character part of a key code: 0 for keys without a character (the Alt
// combinations, the arrows, the function keys).
constexpr uint8_t keyCharacter(uint16_t code) { return static_cast<uint8_t>(code & 0xFF); }

// Key codes by name.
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
constexpr uint16_t F1 = 0x3B00;

// The keypad's operator keys, which keep their own scan codes.
constexpr uint16_t KeypadMinus = 0x4A2D;
constexpr uint16_t KeypadPlus = 0x4E2B;
constexpr uint16_t KeypadStar = 0x372A;
constexpr uint16_t KeypadSlash = 0x352F;

// Alt with a letter: the letter's scan code on a US keyboard, character 0.
constexpr uint16_t AltA = 0x1E00;
constexpr uint16_t AltB = 0x3000;
constexpr uint16_t AltC = 0x2E00;
constexpr uint16_t AltF = 0x2100;
constexpr uint16_t AltM = 0x3200;
constexpr uint16_t AltN = 0x3100;
constexpr uint16_t AltO = 0x1800;
constexpr uint16_t AltR = 0x1300;
constexpr uint16_t AltX = 0x2D00;
constexpr uint16_t AltY = 0x1500;
// Alt with other keys.
constexpr uint16_t AltEsc = 0x0100;
constexpr uint16_t AltBackspace = 0x0E00;
constexpr uint16_t AltMinus = 0x8200;
constexpr uint16_t AltEquals = 0x8300;

// Letters the main screen acts on, without and with Shift.
constexpr uint16_t LowerA = 0x1E61;
constexpr uint16_t UpperA = 0x1E41;
constexpr uint16_t LowerB = 0x3062;
constexpr uint16_t UpperB = 0x3042;
constexpr uint16_t LowerE = 0x1265;
constexpr uint16_t UpperE = 0x1245;
constexpr uint16_t LowerF = 0x2166;
constexpr uint16_t UpperF = 0x2146;
constexpr uint16_t LowerH = 0x2368;
constexpr uint16_t UpperH = 0x2348;
constexpr uint16_t LowerK = 0x256B;
constexpr uint16_t UpperK = 0x254B;
constexpr uint16_t LowerM = 0x326D;
constexpr uint16_t UpperM = 0x324D;
constexpr uint16_t LowerO = 0x186F;
constexpr uint16_t UpperO = 0x184F;
constexpr uint16_t LowerP = 0x1970;
constexpr uint16_t UpperP = 0x1950;
constexpr uint16_t LowerR = 0x1372;
constexpr uint16_t UpperR = 0x1352;
constexpr uint16_t LowerS = 0x1F73;
constexpr uint16_t UpperS = 0x1F53;
constexpr uint16_t LowerV = 0x2F76;
constexpr uint16_t UpperV = 0x2F56;

// Ctrl with a letter: the letter's scan code, its control character.
constexpr uint16_t CtrlC = 0x2E03;
constexpr uint16_t CtrlR = 0x1312;
constexpr uint16_t CtrlS = 0x1F13;
constexpr uint16_t CtrlV = 0x2F16;
constexpr uint16_t CtrlX = 0x2D18;
constexpr uint16_t CtrlY = 0x1519;
// Ctrl+Shift+Z gives the code of Ctrl+Z; the shift flags tell them apart.
constexpr uint16_t CtrlZ = 0x2C1A;
// Ctrl with other keys.
constexpr uint16_t CtrlEnter = 0x1C0A;
constexpr uint16_t CtrlBackspace = 0x0E7F;
constexpr uint16_t Ctrl2 = 0x0300;
constexpr uint16_t CtrlLeft = 0x7300;
constexpr uint16_t CtrlRight = 0x7400;
constexpr uint16_t CtrlHome = 0x7700;
constexpr uint16_t CtrlEnd = 0x7500;
constexpr uint16_t CtrlPgUp = 0x8400;
constexpr uint16_t CtrlPgDn = 0x7600;
}  // namespace key

}  // namespace bp::platform
