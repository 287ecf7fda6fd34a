#pragma once
// The page chain of the wizard sheets: the pages made so far, by page code,
// and the current one. Next goes on to a successor, keeping the page that is
// already there when it is that successor and otherwise dropping every page
// after the current one; Back keeps the pages. At most ten pages.

#include <cstddef>
#include <vector>

namespace qk::wizard {

class CPageChain {
public:
    static constexpr size_t kMaxPages = 10;
    enum class Step { kKept, kCreated, kRefused };

    explicit CPageChain(int firstCode) : m_codes{firstCode} {}

    const std::vector<int>& Codes() const { return m_codes; }
    size_t CurrentIndex() const { return m_current; }
    int Current() const { return m_codes[m_current]; }
    bool CanGoBack() const { return m_current > 0; }

    // Moves on to `next`. The codes of dropped pages, from the last one back, go to `dropped`.
    Step Next(int next, std::vector<int>* dropped = nullptr);
    bool Back();

private:
    std::vector<int> m_codes;
    size_t m_current = 0;
};

}  // namespace qk::wizard
