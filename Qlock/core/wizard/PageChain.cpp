/*
 * Moves through the list of page codes so that the current index always names an existing page,
 * and pages ahead of it last until Next takes another successor.
 */
#include "wizard/PageChain.h"

namespace qk::wizard {

CPageChain::Step CPageChain::Next(int next, std::vector<int>* dropped) {
    if (m_current + 1 < m_codes.size() && m_codes[m_current + 1] == next) {
        ++m_current;
        return Step::kKept;
    }
    // Index 9 is the tenth page, so 9 + 1 is refused.
    if (m_current + 1 >= kMaxPages) return Step::kRefused;
    while (m_codes.size() > m_current + 1) {
        if (dropped) dropped->push_back(m_codes.back());
        m_codes.pop_back();
    }
    m_codes.push_back(next);
    ++m_current;
    return Step::kCreated;
}

bool CPageChain::Back() {
    if (m_current == 0) return false;
    --m_current;
    return true;
}

}  // namespace qk::wizard
