/*
 * Passes calls through a reference to an inner machine, so code given the wrapper works on the
 * inner machine's screen, keys and clock, and the wrapper keeps no state of its own. An override
 * in a derived class replaces the forwarding for that call, so it must call m_inner or the base
 * method itself if the call is still to take effect. Calls the inner machine makes on itself do
 * not come back through the wrapper.
 */
#pragma once

#include "platform/headless/HeadlessMachine.h"

namespace bp::test {

// A machine that hands every call to another machine: a headless one in the
// tests, the window in the benchmarks. Machines that watch or record something
// on the way derive from it and override only the calls they look at.
template <class Inner>
class ForwardingMachineTo : public platform::Machine {
public:
    uint8_t videoMode() const override { return m_inner.videoMode(); }
    void setVideoMode(uint8_t mode) override { m_inner.setVideoMode(mode); }
    // Hands out the inner machine's own pointer, so pixels written through it pass no method here
    // and a derived recorder cannot see them one by one.
    uint8_t* screenMemory() override { return m_inner.screenMemory(); }
    void loadColours(const uint8_t* rgb, int first, int count) override { m_inner.loadColours(rgb, first, count); }
    void readColours(uint8_t* rgb) const override { m_inner.readColours(rgb); }
    void setColour(int index, uint8_t r, uint8_t g, uint8_t b) override { m_inner.setColour(index, r, g, b); }
    void waitRetrace() override { m_inner.waitRetrace(); }
    bool mouseReset() override { return m_inner.mouseReset(); }
    void mouseShowPointer() override { m_inner.mouseShowPointer(); }
    void mouseHidePointer() override { m_inner.mouseHidePointer(); }
    void mouseState(uint16_t& x, uint16_t& y, uint16_t& buttons) override { m_inner.mouseState(x, y, buttons); }
    void mouseMotion(int16_t& dx, int16_t& dy) override { m_inner.mouseMotion(dx, dy); }
    void pollDevices() override { m_inner.pollDevices(); }
    bool keyWaiting() override { return m_inner.keyWaiting(); }
    uint16_t readKey() override { return m_inner.readKey(); }
    bool takeCloseRequest() override { return m_inner.takeCloseRequest(); }
    uint8_t shiftFlags() const override { return m_inner.shiftFlags(); }
    void setWindowTitle(std::string_view title) override { m_inner.setWindowTitle(title); }
    void setUnsavedChanges(bool unsaved) override { m_inner.setUnsavedChanges(unsaved); }
    void setTextEntryActive(bool active) override { m_inner.setTextEntryActive(active); }
    void wait(uint32_t microseconds) override { m_inner.wait(microseconds); }
    void wakeWithin(uint64_t microseconds) override { m_inner.wakeWithin(microseconds); }
    uint64_t microsecondsNow() const override { return m_inner.microsecondsNow(); }
    platform::TextConsole& console() override { return m_inner.console(); }
    void writeStandardOutput(std::string_view text) override { m_inner.writeStandardOutput(text); }

protected:
    // Protected, so that only derived classes are built. The inner machine is not owned and must
    // outlive the wrapper.
    explicit ForwardingMachineTo(Inner& inner)
        : m_inner(inner)
    {
    }

    // Derived classes use it directly. Constness does not reach through a reference, so even a
    // const override could change the inner machine.
    Inner& m_inner;
};

using ForwardingMachine = ForwardingMachineTo<platform::HeadlessMachine>;

}  // namespace bp::test
