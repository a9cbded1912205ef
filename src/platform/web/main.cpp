#include <emscripten.h>

#include <iostream>

#include "platform/ProcessNames.h"
#include "platform/WorkFolder.h"
#include "platform/web/WebMachine.h"
#include "shell/Program.h"

// The tab's own id, and whether the tab of another id has gone (site/storage.js):
// every tab runs as the same process id.
EM_JS(int, page_tab_id, (), { return Module.workFolder.tab(); });
EM_JS(int, page_tab_gone, (int id), { return Module.workFolder.gone(id) ? 1 : 0; });
// Whether the address asks for ?skip-intro or the side page's setting is on.
EM_JS(int, page_skip_intro, (), { return BitpaintPage.skipIntro() ? 1 : 0; });

namespace {

bool tabGone(pid_t id) { return page_tab_gone(id) != 0; }

}  // namespace

// The page mounts the browser's storage for the work folder at /work and
// puts the data files in /data before the program starts (site/page.js).
int main()
{
    // The names of journals and temporary files tell the tabs apart.
    bp::platform::setProcessIdentity(page_tab_id(), tabGone);
    // The first visit fills the work folder from the data files; a file
    // already there is never replaced.
    bp::platform::WorkFolder("/work", { "/data" }).enter(std::cerr);
    bp::platform::WebMachine machine;
    bp::shell::StartOptions start;
    start.skipIntro = page_skip_intro() != 0;
    const int code = bp::shell::runProgram(machine, start);
    machine.ended(code);
    return code;
}
