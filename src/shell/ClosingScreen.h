#pragma once

namespace bp::shell {

// Sets text mode and prints the closing screen: a shaded red background, a
// white-on-blue box with the program's notes, and the cursor left on row 24
// in dark grey.
void showClosingScreen();

}  // namespace bp::shell
