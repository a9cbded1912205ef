#pragma once

// The soak's checks after each command the editor carries out: the screen
// and colours as before whenever the command left them so (withdrawn,
// cancelled, a message box, an animation, a view), every saved sheet loads
// back as the sprites were, the editor shows the sprite set's size, the
// protected files are untouched, and no command runs without end.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "platform/headless/HeadlessMachine.h"
#include "shell/CommandObserver.h"
#include "ui/InterfaceColours.h"
#include "SoakFolder.h"
#include "SoakGenerator.h"

namespace bp::soak {

struct SoakCounts {
    // By command code: how often carried out, how often withdrawn.
    std::map<int, std::pair<uint64_t, uint64_t>> byCommand {};
    uint64_t menusClosed { 0 };
    uint64_t spentPresses { 0 };
    uint64_t commands { 0 };
    uint64_t withdrawn { 0 };
    uint64_t screensCompared { 0 };
    uint64_t editorsCompared { 0 };
    uint64_t sheetsVerified { 0 };
    uint64_t palettesVerified { 0 };
    uint64_t animations { 0 };
    uint64_t kills { 0 };
    uint64_t offers { 0 };
    uint64_t recoveries { 0 };
};

class SoakWatch final : public shell::CommandObserver {
public:
    // Polls one command may take before it counts as one that never ends.
    static constexpr uint64_t kCommandPollLimit = 200000;

    SoakWatch(const SoakGenerator& generator, const SoakFolder& folder);

    void startRun(platform::HeadlessMachine& machine);
    // Before each poll takes `step`: fails a command that has run too long,
    // and a menu that closed without a choice and left the screen otherwise.
    void beforePoll(const platform::InputStep& step);

    void loopBegins(const shell::EditorState& state) override;
    void loopEnded() override;

    void commandBegins(shell::Command command, const shell::EditorState& state) override;
    void commandEnded(shell::Command command, shell::Outcome outcome, const shell::EditorState& state) override;
    void recoveryOffered(bool recovered, const shell::EditorState& state) override;

    // Whether the program dies now, as a kill would take it: now and then,
    // at a poll where its journal holds every change made (no stroke
    // painting, nothing waiting to be written). The set as the journal has
    // it is kept, for the recovery at a later start to match.
    bool killNow();

    const SoakCounts& counts() const { return m_counts; }
    bool inCommand() const { return m_running; }

private:
    void compareScreen(shell::Command command, shell::Outcome outcome, bool colours, const shell::EditorState& state);
    void compareUnderMenu() const;
    void checkSizes(const shell::EditorState& state) const;
    void checkEditorShowsSprite(const shell::EditorState& state);
    void checkSavedSheet(const shell::EditorState& state);
    void checkSavedPalette(const shell::EditorState& state, const std::string& name);

    const SoakGenerator& m_generator;
    const SoakFolder& m_folder;
    platform::HeadlessMachine* m_machine { nullptr };

    const shell::EditorState* m_editor { nullptr };
    int16_t m_openMenu { 0 };
    // What the user edits, as a menu closed with a button down left it; the
    // same once every button is up.
    struct EditingState {
        std::vector<uint8_t> pixels {};
        uint8_t colour { 0 };
        int16_t sprite { 0 };
        int16_t page { 0 };
        static EditingState of(const shell::EditorState& state);
        bool operator==(const EditingState&) const = default;
    };
    bool m_menuCheckPending { false };
    EditingState m_spentFrom {};
    uint64_t m_commandsAtOpening { 0 };
    std::vector<uint8_t> m_screenUnderMenu {};

    bool m_running { false };
    uint64_t m_beganAt { 0 };
    std::vector<uint8_t> m_screenBefore {};
    ui::InterfaceColours m_interfaceBefore {};
    std::array<uint8_t, platform::Machine::kColourTableBytes> m_coloursBefore {};
    std::string m_nameBefore {};
    bool m_fileBefore { false };
    std::vector<uint8_t> m_bytesBefore {};
    std::string m_paletteNameBefore {};
    // The sets of the programs killed, as their journals left them, until a
    // later start recovers them.
    struct SetBytes {
        std::string name {};
        int16_t count { 0 };
        int16_t width { 0 };
        int16_t height { 0 };
        std::vector<uint8_t> sprites {};
        std::vector<uint8_t> palette {};
        static SetBytes of(const shell::EditorState& state);
        bool operator==(const SetBytes&) const = default;
    };
    std::vector<SetBytes> m_killedSets {};
    SoakCounts m_counts {};
};

}  // namespace bp::soak
