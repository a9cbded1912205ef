/*
 * Joins key presses and typed text into a queue of finished key codes. keyDown() asks KeyMapper
 * for a decision and either queues a code at once or holds the press until text() brings its
 * character; text that came first is held in the same way. settle() has to be called as time
 * passes, since it resolves halves that found no partner. The times passed in must come from one
 * millisecond clock, whose unsigned differences stay right when it wraps.
 */
#include "platform/window/KeyAssembler.h"

namespace bp::platform {

namespace {

// Decode UTF-8 one code point at a time; malformed bytes are skipped.
template <typename Visit>
void forEachCodePoint(std::string_view utf8, Visit visit)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) {
            ++i;
            continue;
        }
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        // A broken sequence costs one byte, so a good character after it survives: C3 41 skips C3
        // and then reads 'A'.
        i += valid ? static_cast<std::size_t>(length) : 1;
        if (valid)
            visit(c);
    }
}

// Folding case lets right Alt with Shift still match: 'X' counts as the key character 'x'.
char32_t lowerAscii(char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

}  // namespace

void KeyAssembler::keyDown(const KeyStroke& key, uint32_t milliseconds)
{
    if (KeyMapper::isModifier(key.position))
        return;
    KeyMapper::Decision d = KeyMapper::decide(key);
    // A press that still waits for its text when the next one comes made no
    // character (a dead key): it is dropped.
    m_keyPending = false;
    if (d.action != KeyMapper::Action::AwaitText) {
        // Text that came just before belongs to this press.
        m_textPending = false;
        if (d.action == KeyMapper::Action::Emit)
            push(d.code);
        // This also covers ignored presses, so text produced by a dropped combination does not
        // turn up as a lone character.
        m_swallowing = true;
        m_swallowSince = milliseconds;
        return;
    }
    m_swallowing = false;
    if (m_textPending) {
        m_textPending = false;
        complete(d, m_text);
        return;
    }
    m_keyPending = true;
    m_key = d;
    m_keySince = milliseconds;
}

void KeyAssembler::text(std::string_view utf8, uint32_t milliseconds)
{
    m_textSeen = true;
    if (m_swallowing) {
        m_swallowing = false;
        // Text later than the pairing time is not this press's and is handled as usual.
        if (milliseconds - m_swallowSince <= kPairingMilliseconds)
            return;
    }
    forEachCodePoint(utf8, [&](char32_t c) {
        if (m_keyPending) {
            m_keyPending = false;
            complete(m_key, c);
            return;
        }
        // One character can be held at a time; an older one is sent first to keep the typing
        // order.
        if (m_textPending)
            emitLoneText(m_text);
        m_textPending = true;
        m_text = c;
        m_textSince = milliseconds;
    });
}

void KeyAssembler::settle(uint32_t milliseconds)
{
    if (m_keyPending && milliseconds - m_keySince >= kPairingMilliseconds) {
        m_keyPending = false;
        if (m_key.altCandidate)
            push(m_key.code);
        else if (!m_textSeen && m_key.fallback != 0)
            push(static_cast<uint16_t>((m_key.scan << 8) | m_key.fallback));
    }
    if (m_textPending && milliseconds - m_textSince >= kPairingMilliseconds) {
        m_textPending = false;
        emitLoneText(m_text);
    }
    if (m_swallowing && milliseconds - m_swallowSince > kPairingMilliseconds)
        m_swallowing = false;
}

void KeyAssembler::reset()
{
    // Codes already finished stay in the queue, and m_textSeen keeps its value.
    m_keyPending = false;
    m_textPending = false;
    m_swallowing = false;
}

uint16_t KeyAssembler::takeCode()
{
    if (m_codes.empty())
        return 0;
    uint16_t code = m_codes.front();
    m_codes.pop_front();
    return code;
}

void KeyAssembler::complete(const KeyMapper::Decision& key, char32_t character)
{
    // Right Alt that typed the key's own character is Alt; one that typed
    // another character is AltGr, and the character counts.
    if (key.altCandidate && lowerAscii(character) == key.keyCharacter) {
        push(key.code);
        return;
    }
    push(KeyMapper::withCharacter(key.scan, character));
}

void KeyAssembler::emitLoneText(char32_t character)
{
    // A character without a US key gets scan code 0.
    push(KeyMapper::withCharacter(KeyMapper::usScanForCharacter(character), character));
}

void KeyAssembler::push(uint16_t code)
{
    // Zero is what takeCode() returns for an empty queue, so it is not stored as a code.
    if (code != 0)
        m_codes.push_back(code);
}

}  // namespace bp::platform
