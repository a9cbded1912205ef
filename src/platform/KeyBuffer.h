#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace bp::platform {

// The keyboard buffer of a machine: key codes oldest first, at most
// kCapacity of them; a key that comes while it is full is dropped.
class KeyBuffer {
public:
    static constexpr std::size_t kCapacity = 15;

    bool empty() const { return m_keys.empty(); }
    bool full() const { return m_keys.size() >= kCapacity; }
    std::size_t size() const { return m_keys.size(); }

    void push(uint16_t code)
    {
        if (!full())
            m_keys.push_back(code);
    }
    // The oldest key, taken out; 0 when none waits.
    uint16_t take()
    {
        if (m_keys.empty())
            return 0;
        uint16_t code = m_keys.front();
        m_keys.pop_front();
        return code;
    }

private:
    std::deque<uint16_t> m_keys {};
};

}  // namespace bp::platform
