#pragma once
// The archive screen of the title: three save archives, each drawn from its
// summary in the preferences (name, hero level, gold, diamonds, a chapter
// picture), so nothing is opened to show the list. A first tap highlights an
// archive, a second opens it (then the menu) or, in an empty slot, creates
// it and asks whether the opening story should play; a delete button asks
// first. The start screen makes it once, hidden, and fades it in and out.
// Main thread only.
//
// The summaries are for display only: the archive's own database is the
// authority on what it holds, and is opened only to enter it.
#include <array>
#include <string>

#include "engine/ui/widget.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace zib {

class SavePanel : public eng::ui::Widget {
public:
    static constexpr int ARCHIVES = 3;
    static constexpr int NEW_GOLD = 5000;
    // The fight a new archive's story starts with.
    static constexpr int GUIDE_LEVEL = 9001;
    static constexpr float SCALE_CHOSEN = 1.0f;
    static constexpr float SCALE_OTHER = 0.8f;
    static constexpr float SCALE_SECONDS = 0.15f;
    static constexpr const char* SELECT_KEY = "selectSaveIndex";
    // Shown, besides the alert of the opening, when an archive's wallet
    // does not add up.
    static constexpr const char* TAMPERED_TEXT = "data was tampered with illegally!";

    // Autoreleased; null when init fails.
    static SavePanel* create();
    // Builds the screen from "SavePanel.ExportJson". Without the layout (or
    // a part of it) it still works by code and shows what it has.
    bool init() override;
    void onEnter() override;

    // The preference key of an archive's summary value: the account's prefix
    // + name + the archive number (1 to 3).
    static std::string summaryKey(const std::string& name, int archive);
    // "Created" + n reads non-zero.
    static bool isCreated(int archive);

    // Re-reads every summary and restores the highlight: the archive chosen
    // last when it exists, else the first existing one, else archive 1.
    void updateData();
    // Fills one archive's name, level, gold, diamonds, chapter picture and
    // delete button from its summary.
    void updateArchive(int archive);
    // A tap on an archive: the first highlights it, one on the highlighted
    // archive opens or creates it. Ignored while a tap is being handled.
    void selectHandle(eng::Ref* sender, int archive);
    // Opens the archive and builds its models; false when it cannot be
    // entered: the opening's alert says why it did not open, and a prompt
    // says the data was tampered with. Nothing else changes.
    static bool openArchive(int archive);
    // openArchive, then the menu. The flag is not used.
    bool selectArchive(int archive, bool flag);
    // Creates the archive and opens it, then asks about the story; false,
    // leaving no summary behind, when it cannot be opened. A file left in
    // the empty slot is kept aside first, never taken for the new archive.
    // The flag is not used.
    bool newArchive(int archive, bool flag);
    // A tap on a delete button: asks first.
    void deleteHandle(eng::Ref* sender, int archive);
    // Deletes the archive's database and marks the slot empty; an archive
    // whose file cannot be removed stays as it was.
    void deleteArchive(int archive);
    void initDeleteComfirmPanel(eng::ui::Widget* group);
    void initSkipPanel(eng::ui::Widget* group);

    int getSelectedArchive() const { return selectedArchive; }
    bool isHandlingTap() const { return handlingTap; }
    eng::ui::Widget* getArchiveGroup(int archive) const;
    eng::ui::Widget* getDeleteConfirm() const { return grpDelete; }
    eng::ui::Widget* getSkipPanel() const { return grpSkip; }
    const std::string& getDefaultName() const { return defaultName; }

private:
    // A group that blocks the screen under it while shown, with its
    // "BtnOk" and "BtnCancel".
    void initSubPanel(eng::ui::Widget* group);

    bool handlingTap = false;
    // By archive 1 to 3 at index 0 to 2; each is a child of the layout.
    std::array<eng::ui::Widget*, ARCHIVES> groups{};
    std::array<eng::ui::Text*, ARCHIVES> levelTexts{};
    std::array<eng::ui::Text*, ARCHIVES> nameTexts{};
    std::array<eng::ui::Text*, ARCHIVES> goldTexts{};
    std::array<eng::ui::Button*, ARCHIVES> createButtons{};
    std::array<eng::ui::Button*, ARCHIVES> deleteButtons{};
    std::array<eng::ui::Text*, ARCHIVES> diamondTexts{};
    // The highlighted archive, 0 when none.
    int selectedArchive = 0;
    eng::ui::Widget* grpCenter = nullptr;
    eng::ui::Widget* grpDelete = nullptr;
    eng::ui::Widget* grpSkip = nullptr;
    // The first name text of the layout, shown for empty slots.
    std::string defaultName;
};

}  // namespace zib
