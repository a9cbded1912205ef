/*
 * Keeps one process-wide machine pointer; each scope saves the former value and restores it, so
 * nested scopes must end in reverse order.
 */
#include "platform/Machine.h"

#include <stdexcept>

namespace bp::platform {

namespace {
Machine* g_machine = nullptr;
}

Machine& machine()
{
    if (g_machine == nullptr)
        throw std::logic_error("no machine installed");
    return *g_machine;
}

MachineScope::MachineScope(Machine& m)
    : m_previous(g_machine)
{
    g_machine = &m;
}

MachineScope::~MachineScope() { g_machine = m_previous; }

}  // namespace bp::platform
