#pragma once
// The key engine's questions as Qt message boxes, and its confirmation as the
// main view's login tree dialog.

#include <functional>
#include <optional>

#include "sender/SenderServices.h"

namespace qk::app {

class CSenderDialogs final : public sender::ISenderUi {
public:
    // The login tree dialog (171); without one the confirmation keeps the login asked for.
    using Chooser = std::function<std::optional<uint32_t>(uint32_t kind, uint32_t preselected)>;
    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }

    sender::BoxAnswer MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                 sender::BoxStyle style) override;
    sender::LoginChoice ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselectedId) override;

private:
    Chooser m_chooser;
};

}  // namespace qk::app
