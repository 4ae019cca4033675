#pragma once
// Panel 36: the key exchange dialog ("KeyExchangePanel.ExportJson"): a text,
// a description and the exchange button, usable once the server time is
// known. What an exchange costs and gives is not decided: the button does
// nothing. The panel sets itself up without the base's sound, backdrop,
// frame or back key. Main thread only.
#include <cstdint>
#include <string>

#include "gui/base_panel.h"

namespace eng {
class CustomListener;
}  // namespace eng
namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

class KeyExchangePanel : public BasePanel {
public:
    static constexpr int kPanelId = 36;
    static constexpr const char* kName = "KeyExchangePanel";
    static constexpr const char* LAYOUT = "KeyExchangePanel.ExportJson";
    static constexpr const char* UPDATE_EVENT = "KeyExchangeTimesUpdate";

    static KeyExchangePanel* create(const std::string& param) {
        return createPanel<KeyExchangePanel>(param);
    }
    // Forgets its own server-time request (no other) and its listener.
    ~KeyExchangePanel() override;

    bool init() override;
    void refreshEveryDay();
    void _refreshEveryDay();
    void updateInfo() {}
    void exchange() {}

    eng::ui::Widget* buyButton() const { return buy_; }
    eng::ui::Text* dialogText() const { return dialog_; }
    eng::ui::Text* descText() const { return desc_; }

private:
    friend class BasePanel;
    KeyExchangePanel() = default;

    eng::ui::Widget* root_ = nullptr;
    eng::ui::Text* dialog_ = nullptr;  // "TxtDialog"
    eng::ui::Text* desc_ = nullptr;    // "TxtDes"
    eng::ui::Widget* buy_ = nullptr;   // "BtnBuy"
    eng::CustomListener* listener_ = nullptr;
    uint64_t timeTicket_ = 0;
};

}  // namespace zib
