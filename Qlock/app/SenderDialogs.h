#pragma once
// The key engine's questions as Qt message boxes, and its confirmation as the
// main view's login tree dialog.

#include <functional>
#include <optional>

#include "app/LoginTreeChooser.h"
#include "sender/SenderServices.h"

namespace qk::app {

class CSenderDialogs final : public sender::ISenderUi {
public:
    explicit CSenderDialogs(const CLoginTreeChooser& chooser) : m_chooser(chooser) {}

    sender::BoxAnswer MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                 sender::BoxStyle style) override;
    sender::LoginChoice ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselectedId) override;

private:
    const CLoginTreeChooser& m_chooser;
};

}  // namespace qk::app
