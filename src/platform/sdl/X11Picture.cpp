#include "platform/sdl/X11Picture.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <string_view>

namespace bp::platform {

namespace {

// Set by the error handler that is in place while a shared segment is
// attached: a server that cannot reach the program's memory says so then.
bool g_attachFailed = false;

int onAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

// Shared memory needs the server on this machine.
bool localDisplay(Display* display)
{
    const std::string_view name = DisplayString(display);
    return name.starts_with(':') || name.starts_with("unix:");
}

}  // namespace

X11Picture::X11Picture(Display* display, ::Window window)
    : m_display(display)
    , m_window(window)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.visual == nullptr)
        return;
    const Visual* visual = attributes.visual;
    // SDL may give its window a DirectColor visual, with colour maps that
    // pass each channel through unchanged, as SDL's own framebuffer assumes.
    if ((visual->c_class != TrueColor && visual->c_class != DirectColor) || visual->red_mask != 0xFF0000UL || visual->green_mask != 0xFF00UL ||
        visual->blue_mask != 0xFFUL)
        return;
    int formats = 0;
    bool fourBytes = false;
    if (XPixmapFormatValues* list = XListPixmapFormats(display, &formats)) {
        for (int i = 0; i < formats; ++i)
            if (list[i].depth == attributes.depth)
                fourBytes = list[i].bits_per_pixel == 32;
        XFree(list);
    }
    if (!fourBytes)
        return;
    m_visual = attributes.visual;
    m_depth = attributes.depth;
    XGCValues values {};
    values.graphics_exposures = False;
    m_gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    m_mayShare = localDisplay(display) && XShmQueryExtension(display) == True;
    m_usable = m_gc != nullptr;
}

X11Picture::~X11Picture()
{
    release();
    if (m_gc != nullptr)
        XFreeGC(m_display, m_gc);
}

void X11Picture::release()
{
    if (m_image == nullptr)
        return;
    if (m_shared) {
        XShmDetach(m_display, &m_segment);
        // The server lets go of the segment before the program does.
        XSync(m_display, False);
        shmdt(m_segment.shmaddr);
    }
    // The pixels are not Xlib's to free.
    m_image->data = nullptr;
    XDestroyImage(m_image);
    m_image = nullptr;
    m_shared = false;
    m_sharedPending = false;
    m_own.clear();
    m_own.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    m_pitch = 0;
}

bool X11Picture::makeShared(int width, int height)
{
    m_segment = XShmSegmentInfo {};
    m_image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr, &m_segment,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (m_image == nullptr)
        return false;
    const auto bytes = static_cast<std::size_t>(m_image->bytes_per_line) * static_cast<std::size_t>(height);
    m_segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = m_segment.shmid >= 0 ? shmat(m_segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    bool attached = false;
    if (address != reinterpret_cast<void*>(-1)) {
        m_segment.shmaddr = static_cast<char*>(address);
        m_segment.readOnly = False;
        XSync(m_display, False);
        g_attachFailed = false;
        XErrorHandler before = XSetErrorHandler(onAttachError);
        XShmAttach(m_display, &m_segment);
        XSync(m_display, False);
        XSetErrorHandler(before);
        attached = !g_attachFailed;
        if (!attached)
            shmdt(address);
    }
    // Removed now, so that the segment goes when both sides have let go.
    if (m_segment.shmid >= 0)
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        XDestroyImage(m_image);
        m_image = nullptr;
        return false;
    }
    m_image->data = m_segment.shmaddr;
    m_shared = true;
    return true;
}

bool X11Picture::resize(int width, int height)
{
    if (!m_usable || width <= 0 || height <= 0)
        return false;
    if (m_image != nullptr && width == m_width && height == m_height)
        return true;
    release();
    if (!(m_mayShare && makeShared(width, height))) {
        // Without shared memory every part is copied into the connection.
        m_mayShare = false;
        m_own.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        m_image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                               reinterpret_cast<char*>(m_own.data()), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, width * 4);
        if (m_image == nullptr) {
            m_own.clear();
            return false;
        }
    }
    // The program's own byte order; Xlib turns it round for a server of the other.
    m_image->byte_order = LSBFirst;
    m_width = width;
    m_height = height;
    m_pitch = m_image->bytes_per_line / 4;
    std::fill_n(reinterpret_cast<uint32_t*>(m_image->data), static_cast<std::size_t>(m_pitch) * height, 0U);
    return true;
}

uint32_t* X11Picture::pixelsToWrite()
{
    if (m_image == nullptr)
        return nullptr;
    if (m_sharedPending && XLastKnownRequestProcessed(m_display) < m_sharedRequest) {
        // No event since says the server has read the part: ask it.
        XSync(m_display, False);
        ++m_waits;
    }
    m_sharedPending = false;
    return reinterpret_cast<uint32_t*>(m_image->data);
}

void X11Picture::show(const Rect* parts, int count)
{
    if (m_image == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        const Rect& p = parts[i];
        if (p.width <= 0 || p.height <= 0)
            continue;
        const auto bytes = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
        if (m_shared && bytes > kCopiedPartBytes) {
            m_sharedRequest = NextRequest(m_display);
            m_sharedPending = true;
            XShmPutImage(m_display, m_window, m_gc, m_image, p.x, p.y, p.x, p.y, static_cast<unsigned>(p.width),
                         static_cast<unsigned>(p.height), False);
        } else {
            XPutImage(m_display, m_window, m_gc, m_image, p.x, p.y, p.x, p.y, static_cast<unsigned>(p.width),
                      static_cast<unsigned>(p.height));
        }
    }
    XFlush(m_display);
}

}  // namespace bp::platform
