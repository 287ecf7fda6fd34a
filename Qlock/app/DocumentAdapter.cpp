/*
 * Hands a command to the document only if the document claims it; otherwise false or nullopt tells
 * the caller to look further.
 */
#include "app/DocumentAdapter.h"

namespace qk::app {

bool CDocumentAdapter::OnCommand(uint32_t id)
{
    if (!m_doc.HandlesCommand(id))
        return false;
    m_doc.OnCommand(id);
    return true;
}

std::optional<CommandState> CDocumentAdapter::UpdateCommand(uint32_t id)
{
    if (!m_doc.HandlesCommand(id))
        return std::nullopt;
    const CCommandState state = m_doc.QueryCommand(id);
    return CommandState{state.enabled, state.checked, false};
}

}  // namespace qk::app
