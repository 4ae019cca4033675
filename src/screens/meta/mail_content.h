#pragma once
// The opened letter ("LetterPanel.ExportJson"): sender, title, the time it
// was sent in local time, the text, up to five attachment cells while the
// attachments wait, and the button that takes them. Its one attachment cell
// MailItemUI shows an item's back, icon and count. Main thread only.
#include <array>
#include <string>

#include "engine/core/node.h"

namespace eng {
class Label;
class Sprite;
class TouchListener;
}  // namespace eng
namespace eng::ui {
class Text;
class Widget;
}  // namespace eng::ui

namespace zib {

struct MailData;

class MailItemUI : public eng::Node {
public:
    static constexpr const char* FONT = "STXINGKA.TTF";

    // Autoreleased; null when init fails (an item without a back picture).
    static MailItemUI* create(int itemId, int count);
    using eng::Node::init;
    bool init(int itemId, int count);
    ~MailItemUI() override;

    int itemId() const { return itemId_; }
    eng::Sprite* back() const { return back_; }
    // Null for a count of 1 or less.
    eng::Label* countLabel() const { return count_; }

private:
    int itemId_ = 0;
    eng::Sprite* back_ = nullptr;
    eng::Sprite* icon_ = nullptr;
    eng::Label* count_ = nullptr;
    eng::TouchListener* listener_ = nullptr;  // held by the event hub
};

class MailContent : public eng::Node {
public:
    static constexpr const char* LAYOUT = "LetterPanel.ExportJson";
    static constexpr int CELL_TAG = 111;
    static constexpr int BOXES = 5;

    // Autoreleased; null when init fails.
    static MailContent* create(int uid);
    using eng::Node::init;
    bool init(int uid);

    // Shows the mail of that uid (a missing one leaves the texts empty).
    void loadData(int uid);
    void enableOutline();
    void initRewards(const MailData& mail);
    void closeHandler(eng::Ref* sender);
    void getRewardHandler(eng::Ref* sender);

    int uid() const { return uid_; }
    eng::ui::Widget* layoutRoot() const { return root_; }
    eng::ui::Widget* extractButton() const { return extract_; }
    eng::ui::Text* text(const char* name) const;
    // Group n (1..5), or null.
    eng::ui::Widget* box(int n) const;
    // The cell in group n, or null.
    MailItemUI* cell(int n) const;
    // The time text's form of a moment in local time.
    static std::string timeText(int64_t seconds);

private:
    int uid_ = 0;
    eng::ui::Widget* root_ = nullptr;
    eng::ui::Widget* extract_ = nullptr;  // "BtnExtract"
    std::array<eng::ui::Widget*, BOXES> boxes_{};
};

}  // namespace zib
