#pragma once
// The developer panel: the game's own tool for its developers, two input
// fields (an id and a number) and a row of buttons that give items, buffs
// and pets, start guides, plots and levels and open panels by id. Nothing
// in the game opens it; GameContext::openDebugPanel shows it over the
// current scene. Input that is not a number is logged and changes nothing.
// Main thread only.
#include <optional>
#include <string>

#include "engine/core/node.h"

namespace eng::ui {
class TextInput;
class Widget;
}  // namespace eng::ui

namespace zib {

class DebugPanel : public eng::Node {
public:
    static constexpr const char* LAYOUT = "Debug.ExportJson";
    static constexpr const char* ID_FIELD = "Input_2";
    static constexpr const char* NUMBER_FIELD = "Input_Debug";
    static constexpr int FISHING_ROD = 1001;
    static constexpr int ENTRY_PANEL = 10;

    // Autoreleased; null when init fails.
    static DebugPanel* create() { return eng::createAuto<DebugPanel>(); }
    // Loads the layout, sets the fields' first texts and wires the buttons.
    bool init() override;

    // The integer in the id field (0) or the number field (1); 0 when the
    // field is empty or holds no integer (the latter logged).
    int getInputNum(int which) const;

    // The buttons' actions; each reads the fields it needs and does nothing
    // (one log line) when one holds no integer.
    void guide();
    void genItem();
    void addBuff();
    void enterLevel();
    void getPet();
    void addItem();
    void openPanel();
    void startPlot();
    // Not wired to a button.
    void genBagua();
    void genPickup();

    eng::ui::Widget* root() const { return root_; }
    eng::ui::TextInput* idField() const { return idField_; }
    eng::ui::TextInput* numberField() const { return numberField_; }

private:
    // The field's integer: none when its text is not one (logged); 0 when
    // it is empty.
    std::optional<int> read(int which) const;
    // Both fields as integers; false (logged) when either is not one.
    bool readBoth(int& id, int& number) const;
    void wire(const char* name, const char* title, void (DebugPanel::*action)());
    void prompt(const std::string& text) const;

    eng::ui::Widget* root_ = nullptr;            // a child
    eng::ui::TextInput* idField_ = nullptr;      // in root_
    eng::ui::TextInput* numberField_ = nullptr;  // in root_
};

}  // namespace zib
