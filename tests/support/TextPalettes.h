#pragma once

// Text palettes of other tools that the palette readers must read whole or
// refuse by their line, written into the current folder for the importer's
// and the editor's tests alike.
#include <fstream>
#include <string>

namespace bp::test {

// greys.gpl: 100,000 colours (entry i grey i mod 256 with blue 9), over a
// megabyte; named.gpl: a name line of 5 MB, then red, green and blue;
// empty.gpl: the header alone; binary.gpl: the header, then binary;
// minus.gpl and over.gpl: a value below 0 and past 255 on line 3;
// count.pal: a JASC count of 5 over 3 colours; bad.hex: 100,000 lines, line
// 60,000 not hex; zz.hex: line 2 not hex; huge.gpl: 17 MB that begin as a
// GIMP palette.
inline void writeTextPalettes()
{
    auto write = [](const char* name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    };
    std::string greys = "GIMP Palette\nName: greys\n";
    std::string hex;
    for (int i = 0; i < 100000; ++i) {
        greys += std::to_string(i % 256) + " " + std::to_string(i % 256) + " 9\tgrey " + std::to_string(i) + "\n";
        hex += i == 59999 ? "00ff0g\n" : "00ff00\n";
    }
    write("greys.gpl", greys);
    write("bad.hex", hex);
    write("named.gpl", "GIMP Palette\nName: " + std::string(5 << 20, 'n') + "\n255 0 0 red\n0 255 0\n0 0 255\n");
    write("empty.gpl", "GIMP Palette\n");
    std::string binary = "GIMP Palette\n";
    for (int i = 0; i < 300000; ++i)
        binary += static_cast<char>(i * 37 % 256);
    write("binary.gpl", binary);
    write("minus.gpl", "GIMP Palette\n0 0 0\n-1 0 0\n");
    write("over.gpl", "GIMP Palette\n0 0 0\n0 256 0\n");
    write("count.pal", "JASC-PAL\n0100\n5\n1 2 3\n4 5 6\n7 8 9\n");
    write("zz.hex", "ff0000\nzz0000\n");
    // Nearly all of it a hole in the file.
    std::ofstream huge("huge.gpl", std::ios::binary);
    huge << "GIMP Palette\n0 0 0\n";
    huge.seekp(17 << 20);
    huge << '\n';
}

}  // namespace bp::test
