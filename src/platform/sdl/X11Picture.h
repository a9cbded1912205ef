#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window/PictureLayout.h"

namespace bp::platform {

// The window's picture on an X11 display, kept in the program (32-bit
// 0xRRGGBB pixels) and sent to the server part by part, without waiting for
// the server's answer. A large part goes through shared memory, which the
// server reads in place: before the picture is written again, the program
// makes sure the server has read it, which the sequence numbers of the events
// that came meanwhile show nearly always, so that only a picture written again
// before any event came waits for the server. A small part, such as a moved
// pointer's, is copied into the connection and never waited for. (SDL's own
// framebuffer waits for the server's answer after every picture: one wakeup
// more for every pointer move.)
class X11Picture {
public:
    using Rect = PictureLayout::Rect;
    // Parts of at most this many bytes are copied into the connection: well
    // below what the connection holds before the program would wait to write.
    static constexpr std::size_t kCopiedPartBytes = 64 * 1024;

    X11Picture(Display* display, ::Window window);
    ~X11Picture();
    X11Picture(const X11Picture&) = delete;
    X11Picture& operator=(const X11Picture&) = delete;

    // Whether the window takes 32-bit 0xRRGGBB pixels, the only kind this
    // picture is written in.
    bool usable() const { return m_usable; }
    // The picture `width` x `height`, all black when it is made anew; false
    // if none could be made.
    bool resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The pixels (rows of pitch() pixels), once the server has read what it
    // was last given from them.
    uint32_t* pixelsToWrite();
    int pitch() const { return m_pitch; }
    // Send the parts (in the picture's pixels) to the window.
    void show(const Rect* parts, int count);

    // For measurement and tests: the times the program waited for the server.
    int waits() const { return m_waits; }
    bool sharesMemory() const { return m_shared; }

private:
    void release();
    bool makeShared(int width, int height);

    Display* m_display { nullptr };
    ::Window m_window { 0 };
    Visual* m_visual { nullptr };
    int m_depth { 0 };
    GC m_gc { nullptr };
    bool m_usable { false };
    bool m_mayShare { false };

    XImage* m_image { nullptr };
    bool m_shared { false };
    XShmSegmentInfo m_segment {};
    std::vector<uint32_t> m_own {};  // the pixels when memory is not shared
    int m_width { 0 };
    int m_height { 0 };
    int m_pitch { 0 };
    // The request that last gave the server a part in shared memory, and
    // whether the server may not have read it yet.
    unsigned long m_sharedRequest { 0 };
    bool m_sharedPending { false };
    int m_waits { 0 };
};

}  // namespace bp::platform
