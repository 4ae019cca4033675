/*
 * Runs a two-mode workshop that makes gems or magic items from bag materials and gold, with the
 * talent of assisting pets as a threshold. initList fills the category list, selectedItemEvent
 * opens a category or picks a recipe, and updateView turns the picked key into the cost fields
 * that onTouchBtn checks and effHandle spends. Pets placed through the chooser feed
 * refreshPetTalent, which sums ability_ for the same check. Strings of the form kind|id|number,
 * hung on the list buttons, carry state between these steps, and busy_ holds off input while a
 * recipe is carried out.
 */
#include "screens/hero/forge_panel.h"

#include <algorithm>
#include <cmath>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/prop_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/scene.h"
#include "engine/input/touch.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/simple_slot_ui.h"
#include "hero/achievement_manager.h"
#include "hero/char_info.h"
#include "items/bag_mgr.h"
#include "items/item.h"
#include "items/slot_list.h"
#include "platform/talking_data_ga_proxy.h"
#include "save/data_center.h"
#include "save/json_text.h"
#include "unit/base_sprite.h"
#include "unit/pet_mgr.h"
#include "unit/pet_sort.h"
#include "util/utils.h"
#include "world/rect2d.h"

namespace zib {

namespace {

constexpr const char* kTag = "forge";
constexpr int OUTLINE = 2;
constexpr eng::Color4B kBlack{0, 0, 0, 255};
constexpr eng::Color4B kRed{255, 0, 0, 255};
constexpr eng::Color4B kGreen{0, 255, 0, 255};
// These orders are not one common scale: the two root values place the layout root within the
// panel, kZMask applies among the children of GrpCenter, and kZChooser among the chooser's own
// siblings.
constexpr int kZRoot = 2;
constexpr int kZRootOverChooser = 11;
constexpr int kZMask = 3;
constexpr int kZChooser = 4;
constexpr int kZStateMark = 99;
constexpr float kChooserDrop = 480;
constexpr float kChooserTime = 0.3f;
constexpr float kMaskDelay = 0.01f;
constexpr float kTitleStretch = 1.2f;
constexpr int kBackOpacity = 150;
constexpr float kMaskScale = 1.5f;
// Where a figure stands in its slot.
constexpr float kFigureX = 40;
// The categories of each mode.
constexpr int kGemFirst = 1;
constexpr int kGemLast = 5;
constexpr int kMagicFirst = 6;
constexpr int kMagicLast = 7;
// Category c is tagged c * 1000 and its recipes count up from there: category 2 is 2000 and its
// third recipe 2003. The lookups by tag need a category to hold fewer than 1000 recipes, or its
// tags would run into the next category's.
constexpr int kCategoryTagStep = 1000;
// The order matters: updateView shows the first two of these with a positive value.
constexpr const char* kGemKeys[] = {"atk", "def", "hp", "crit"};

// A missing column reads as 0, which the callers take as no material, no cost or no bonus.
int cell(const eng::ValueMap& row, std::string_view key) {
    const eng::Value* v = row.find(key);
    return v ? v->asInt() : 0;
}

std::string textCell(const eng::ValueMap& row, std::string_view key) {
    const eng::Value* v = row.find(key);
    return v ? v->asString() : std::string();
}

// The palette colour of a content colour 1-5 (white for anything else).
eng::Color4B palette(int color) {
    return color >= 1 && color <= 5 ? Consts::RGB[color - 1] : Consts::RGB[0];
}

const eng::ValueMap& row(const char* table, int id) {
    return TemplateReader::getInstance()->getTemplateById(table, std::to_string(id));
}

// The key's fields: kind, id and number ("" and 0 for missing ones).
std::vector<std::string> fields(const std::string& key) {
    // The padding guarantees at least three entries, so callers index 0 to 2 without a check. An
    // empty key gives an empty kind, which matches neither "1" (category) nor "2" (recipe).
    std::vector<std::string> out;
    strsplit(key, '|', out);
    while (out.size() < 3) out.emplace_back();
    return out;
}

// Also makes the text visible again, which updateView relies on after hiding the material lines.
void showText(eng::ui::Text* text, const std::string& value, const eng::Color4B& color) {
    if (!text) return;
    text->setString(value);
    text->setTextColor(color);
    text->enableOutline(kBlack, OUTLINE);
    text->setVisible(true);
}

void showNode(eng::Node* node, bool on) {
    if (node) node->setVisible(on);
}

}  // namespace

// Wraps a string in an object that can hang on a node as its user object. List buttons carry the
// three-part key this way, pet figures a bare pet id.
ForgeKey* ForgeKey::create(const std::string& text) {
    return eng::createAuto<ForgeKey>(text);
}

ForgePanel::ForgePanel() {
    panelId_ = kPanelId;
    closeMode_ = CLOSE_FADE;
}

ForgePanel::~ForgePanel() {
    // The body of the destructor runs before the base class lets go of the children, so the
    // swallower is off the mask before the mask goes.
    maskSwallower_.detach();
}

bool ForgePanel::init() {
    const std::string& param = openParam();
    // The parameter picks the mode and is read again in initList, so anything else is refused
    // before the panel is built.
    if (param != "1" && param != "2") {
        ENG_LOGW(kTag, "the forge opens with \"1\" or \"2\", not \"%s\"", param.c_str());
        return false;
    }
    if (!BasePanel::init()) return false;
    setName(kName);
    busy_ = false;
    root_ = layout::attach(this, LAYOUT, kPanelId);
    // Without its layout the panel still opens, but empty: no listener is set and the list is not
    // filled.
    if (!root_) return true;
    root_->setLocalZOrder(kZRoot);

    center_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
    right_ = layout::find<eng::ui::Widget>(center_, LAYOUT, "GrpForgeRight");
    diamondDes_ = layout::find<eng::ui::Widget>(right_, LAYOUT, "GrpDiamondDes");
    itemDes_ = layout::find<eng::ui::Widget>(right_, LAYOUT, "GrpItemDes");
    material_grp_ = layout::find<eng::ui::Widget>(right_, LAYOUT, "GrpMaterial");
    learn_ = layout::find<eng::ui::Widget>(right_, LAYOUT, "GrpLearn");
    left_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpLeft");
    chooser_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpPetChoose");
    if (chooser_) {
        chooser_->setLocalZOrder(kZChooser);
        chooserList_ = layout::find<eng::ui::ScrollPane>(chooser_, LAYOUT, "RGrpSet_0");
        if (chooserList_) {
            chooserList_->setDirection(eng::ui::ScrollDirection::Vertical);
            chooserList_->setClippingEnabled(true);
            chooserList_->setSwallowTouches(true);
        }
        if (auto* ok = layout::find<eng::ui::Widget>(chooser_, LAYOUT, "BtnOk"))
            ok->addTouchEventListener([this](eng::Ref* s, eng::ui::TouchKind k) {
                closePetChoosePanel(s, static_cast<int>(k));
            });
    }
    list_ = layout::find<eng::ui::ListPane>(root_, LAYOUT, "ForgeList");
    for (int n = 1; n <= PET_SLOTS; ++n) {
        const std::string i = std::to_string(n);
        // The slot and its button share one listener that does not look at which of them was
        // tapped, because setPetOn picks the slot itself.
        for (const char* base : {"SlotPet", "BtnPet"}) {
            if (auto* w = layout::find<eng::ui::Widget>(root_, LAYOUT, base + i)) {
                w->setTouchEnabled(true);
                w->addTouchEventListener([this](eng::Ref* s, eng::ui::TouchKind k) {
                    onTouchPetSlot(s, static_cast<int>(k));
                });
            }
        }
    }
    resultHolder_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "SlotForgeItem");
    itemName_ = getUIText(root_, "TxtItemName", false, 0);
    propName_ = {getUIText(root_, "TxtProp1", false, 0), getUIText(root_, "TxtProp2", false, 0)};
    propNum_ = {getUIText(root_, "TxtPropNum1", false, 0),
                getUIText(root_, "TxtPropNum2", false, 0)};
    abilityLabel_ = getUIText(root_, "TxtReqAblity", false, 0);
    abilityText_ = getUIText(root_, "TxtReqAblityNum", false, 0);
    txOutline(root_, "TxtReqMaterial", OUTLINE);
    for (size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        materialName_[i] = getUIText(root_, "TxtReqMaterial" + n, false, 0);
        materialNum_[i] = getUIText(root_, "TxtReqMaterialNum" + n, false, 0);
    }
    forgeButton_ = layout::find<eng::ui::Button>(root_, LAYOUT, "BtnMingKe");
    if (forgeButton_)
        forgeButton_->addTouchEventListener(
            [this](eng::Ref* s, eng::ui::TouchKind k) { onTouchBtn(s, static_cast<int>(k)); });
    goldText_ = getUIText(root_, "TxtItemName_0", true, OUTLINE);
    showNode(right_, true);
    showNode(left_, true);
    if (chooser_) {
        // Visibility doubles as the flag for an open chooser: onTouchPetSlot does nothing while it
        // is visible, so it has to start hidden.
        chooser_->setVisible(false);
        chooser_->setEnabled(false);
        chooser_->setTouchEnabled(false);
    }
    if (list_) {
        list_->setDirection(eng::ui::ScrollDirection::Vertical);
        list_->setGravity(eng::ui::ListGravity::CenterHorizontal);
        list_->setClippingEnabled(true);
        list_->addSelectionListener([this](eng::Ref*, eng::ui::ListEvent e) {
            selectedItemEvent(list_, static_cast<int>(e));
        });
    }
    initList();
    return true;
}

void ForgePanel::backToMain() {
    // Leaving is ignored while a recipe is being carried out, so the panel cannot be left halfway
    // through the spending.
    if (busy_) return;
    BasePanel::backToMain();
}

// ---- The recipe list ------------------------------------------------------------

std::string ForgePanel::keyOf(const eng::Node* item) {
    // A node without a user object, or with one of another type, gives an empty string, so callers
    // need no check of their own.
    const auto* key = item ? dynamic_cast<const ForgeKey*>(item->userObject()) : nullptr;
    return key ? key->text() : std::string();
}

void ForgePanel::setKey(eng::Node* item, const std::string& key) {
    if (item) item->setUserObject(ForgeKey::create(key));
}

void ForgePanel::stretchTitle(eng::ui::Button* button) {
    if (button && button->titleLabel()) button->titleLabel()->setScaleY(kTitleStretch);
}

void ForgePanel::initList() {
    mode_ = to_int(openParam());
    // Decides which pet talent counts: type 2 for gems and type 1 for magic items. The chooser's
    // list and the ability sum both go by it.
    talentType = mode_ == MODE_GEM ? 2 : 1;
    if (!list_) return;
    list_->removeAllItems();
    const int first = mode_ == MODE_GEM ? kGemFirst : kMagicFirst;
    const int last = mode_ == MODE_GEM ? kGemLast : kMagicLast;
    for (int c = first; c <= last; ++c) {
        eng::ui::Button* button =
            eng::ui::Button::create("Common/Button1.png", "", "", eng::ui::ResType::Frame);
        if (!button) continue;
        // The third field of a category's key is the number of recipe rows open beneath it; 0
        // means closed.
        setKey(button, "1|" + std::to_string(c) + "|0");
        button->setTitleText(textCell(row("ForgeTypeData", c), "type"));
        button->setTitleFontName(FONT);
        button->setTitleFontSize(18);
        if (eng::Label* title = button->titleLabel()) title->enableOutline(kBlack, OUTLINE);
        stretchTitle(button);
        button->setTag(c * kCategoryTagStep);
        button->setName("Category" + std::to_string(c));
        list_->pushBackCustomItem(button);
    }
    // The first category starts open: tag 1000 in gem mode, 6000 in magic mode.
    openTag_ = first * kCategoryTagStep;
    prevOpenTag_ = openTag_;
    addSubItem(list_, openTag_);
    // Index 0 is the first category, so index 1 is its first recipe. If that category has no
    // recipes, index 1 is the next category or nothing, and the view is cleared instead.
    eng::ui::Widget* firstRecipe = list_->getItem(1);
    if (!firstRecipe || fields(keyOf(firstRecipe))[0] != "2") {
        updateView("");
        return;
    }
    if (auto* b = dynamic_cast<eng::ui::Button*>(firstRecipe))
        b->loadTextureNormal("Common/41.png", eng::ui::ResType::Frame);
    recipeKey_ = keyOf(firstRecipe);
    updateView(recipeKey_);
    selectedTag_ = firstRecipe->tag();
    prevSelectedTag_ = selectedTag_;
}

// Opens a category by inserting a button for each of its recipes right below it. The rows are
// built anew on each opening, so the names and learned marks follow what checkSkill says at that
// moment.
void ForgePanel::addSubItem(eng::ui::ListPane* list, int tag) {
    if (!list) return;
    eng::Node* category = list->getChildByTag(tag);
    if (!category) return;
    std::vector<std::string> key = fields(keyOf(category));
    if (key[0] != "1") return;
    const int categoryId = to_int(key[1]);
    std::vector<Recipe> recipes;
    for (const auto& entry : ResourceManager::instance().getTempData(RECIPES)) {
        const eng::ValueMap& r = entry.second.asValueMap();
        if (!entry.second.isMap() || cell(r, "smallType") != categoryId) continue;
        Recipe recipe;
        recipe.id = cell(r, "id");
        if (mode_ == MODE_MAGIC) {
            // Only magic recipes have to be learned; the id of the book that teaches one also
            // serves as the id of the learned skill.
            recipe.inDB = checkSkill(std::to_string(cell(r, "skillLearn")));
            recipe.color = cell(row("MagicItemData", cell(r, "itemid")), "color");
        }
        recipes.push_back(recipe);
    }
    if (mode_ == MODE_GEM) {
        std::sort(recipes.begin(), recipes.end(),
                  [](const Recipe& a, const Recipe& b) { return a.id < b.id; });
    } else {
        // Learned recipes come first, then lower colours, then lower ids: a learned one of colour
        // 3 stands before an unlearned one of colour 1. The final id comparison gives equal
        // colours a fixed order.
        std::sort(recipes.begin(), recipes.end(), [](const Recipe& a, const Recipe& b) {
            if (a.inDB != b.inDB) return a.inDB;
            if (a.color != b.color) return a.color < b.color;
            return a.id < b.id;
        });
    }
    // Looked up now and not kept from earlier, because closing another category above this one
    // moves it up the list.
    const long at = list->indexOf(category);
    int shown = 0;
    for (size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& recipe = recipes[i];
        const int result = cell(row("ForgeData", recipe.id), "itemid");
        const eng::ValueMap& made =
            row(mode_ == MODE_GEM ? "DiamondData" : "MagicItemData", result);
        std::string name = textCell(made, "name");
        if (mode_ == MODE_MAGIC && !recipe.inDB) name += "(" + languageText(TEXT_UNLEARNED) + ")";
        const bool learned = mode_ == MODE_MAGIC && recipe.inDB;
        const std::string id = std::to_string(recipe.id);
        // The selected recipe's button may have been removed with its category, so the highlight
        // is restored by comparing ids, not by keeping a pointer.
        eng::ui::Button* button = eng::ui::Button::create(
            id == recipeId_ ? "Common/41.png" : "Common/40.png", "", "", eng::ui::ResType::Frame);
        if (!button) continue;
        // The last field of a recipe's key is its learned flag, which updateView reads back. Gem
        // recipes carry 0 there, and their mode ignores it.
        setKey(button, "2|" + id + (learned ? "|1" : "|0"));
        if (button->rendererNormal()) button->rendererNormal()->setOpacity(kBackOpacity);
        button->setTitleText(name);
        button->setTitleFontName(FONT);
        button->setTitleFontSize(14);
        // The clamp keeps the index inside the five colours: a missing colour of 0 becomes 1 and
        // reads entry 0, a colour of 8 becomes 5 and reads entry 4.
        button->setTitleColor(Consts::RGB3[std::clamp(cell(made, "color"), 1, 5) - 1]);
        if (eng::Label* title = button->titleLabel()) title->enableOutline(kBlack, OUTLINE);
        stretchTitle(button);
        button->setTag(tag + 1 + static_cast<int>(i));
        button->setName("Recipe" + id);
        list->insertCustomItem(button, at + 1 + static_cast<long>(i));
        ++shown;
    }
    // Records how many buttons were really built, because deleteSubItem removes exactly that many
    // of the items that follow.
    setKey(category, "1|" + key[1] + "|" + std::to_string(shown));
}

// Closes a category and returns true only if it was open. selectedItemEvent uses the false answer
// as its cue to open the category, which makes a tap a toggle.
bool ForgePanel::deleteSubItem(eng::ui::ListPane* list, int tag) {
    eng::Node* category = list ? list->getChildByTag(tag) : nullptr;
    if (!category) return false;
    std::vector<std::string> key = fields(keyOf(category));
    if (key[0] != "1") return false;
    const int count = to_int(key[2]);
    if (count < 1) return false;
    const long at = list->indexOf(category);
    // The same index is removed each time, since the following items move up by one. With three
    // rows under index 0, index 1 is removed three times; the bound stops the loop at the end of
    // the list.
    for (int i = 0; i < count && at + 1 < static_cast<long>(list->itemCount()); ++i)
        list->removeItem(at + 1);
    setKey(category, "1|" + key[1] + "|0");
    list->refreshView();
    return true;
}

void ForgePanel::selectedItemEvent(eng::ui::ListPane* list, int event) {
    // Only the end of a selection counts, so one tap is not handled twice.
    if (busy_ || event != static_cast<int>(eng::ui::ListEvent::SelectEnd) || !list) return;
    Audio::playEffect("BtnChoose");
    eng::ui::Widget* tapped = list->getItem(list->currentSelectedIndex());
    if (!tapped) return;
    const std::string key = keyOf(tapped);
    const std::vector<std::string> parts = fields(key);
    if (parts[0] == "1") {
        prevOpenTag_ = openTag_;
        openTag_ = tapped->tag();
        // The category opened before is closed first, so at most one is open at a time. If it was
        // already closed by a second tap, the call does nothing.
        if (prevOpenTag_ != openTag_) deleteSubItem(list, prevOpenTag_);
        if (!deleteSubItem(list, openTag_)) addSubItem(list, openTag_);
    } else if (parts[0] == "2" && tapped->tag() != selectedTag_) {
        updateView(key);
        prevSelectedTag_ = selectedTag_;
        selectedTag_ = tapped->tag();
        recipeKey_ = key;
        // The row selected before may be gone because its category was closed; the lookup then
        // gives null and there is no picture to put back.
        if (auto* old = dynamic_cast<eng::ui::Button*>(list->getChildByTag(prevSelectedTag_)))
            old->loadTextureNormal("Common/40.png", eng::ui::ResType::Frame);
        if (auto* now = dynamic_cast<eng::ui::Button*>(tapped))
            now->loadTextureNormal("Common/41.png", eng::ui::ResType::Frame);
    } else {
        return;
    }
    // The title keeps its stretch after the button's pictures changed.
    eng::RefPtr<eng::ui::Widget> held(tapped);
    scheduleOnce([this, held](float) { stretchTitle(dynamic_cast<eng::ui::Button*>(held.get())); },
                 kMaskDelay, "forgeTitle");
}

eng::ui::Text* ForgePanel::text(eng::Node* root, const std::string& name) const {
    return root ? eng::ui::findByName<eng::ui::Text>(root, name) : nullptr;
}

void ForgePanel::showAbility() {
    if (abilityLabel_) abilityLabel_->enableOutline(kBlack, OUTLINE);
    showText(abilityText_, std::to_string(ability_) + "/" + std::to_string(needAbility_),
             ability_ < needAbility_ ? kRed : kGreen);
}

// Rebuilds the whole right side from one key and refills the fields onTouchBtn and effHandle work
// from. Run it again after the bag or the learned state changes, as the owned counts are a
// snapshot. An empty key, or one whose recipe is not in the table, leaves the view cleared.
void ForgePanel::updateView(const std::string& key) {
    if (resultHolder_) resultHolder_->removeAllChildren();
    resultId_ = 0;
    material_ = {};
    need_ = {};
    own_ = {};
    needAbility_ = 0;
    gold_ = 0;
    learned_ = false;
    // Everything is hidden first and each branch shows only the groups it needs, so nothing of the
    // recipe shown before lingers.
    for (eng::Node* g : {static_cast<eng::Node*>(diamondDes_), static_cast<eng::Node*>(itemDes_),
                         static_cast<eng::Node*>(material_grp_), static_cast<eng::Node*>(learn_)})
        showNode(g, false);
    for (size_t i = 0; i < 3; ++i) {
        showNode(materialName_[i], false);
        showNode(materialNum_[i], false);
    }
    const std::vector<std::string> parts = fields(key);
    recipeId_ = parts[1];
    learned_ = to_int(parts[2]) != 0;
    // ability_ has to be current before showAbility compares it below. needAbility_ is still 0 at
    // this point, so the text written here is replaced once the recipe's need is known.
    refreshPetTalent();

    const eng::ValueMap& recipe =
        TemplateReader::getInstance()->getTemplateById("ForgeData", recipeId_);
    if (recipe.empty()) {
        showNode(goldText_, false);
        return;
    }
    resultId_ = cell(recipe, "itemid");
    for (size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        material_[i] = cell(recipe, "material" + n);
        need_[i] = cell(recipe, "num" + n);
    }
    needAbility_ = cell(recipe, "petSpecialSkill1");
    gold_ = cell(recipe, "gold");
    SlotList* bag = BagMgr::instance()->bag(BAG_ITEM);
    // An unused material place has id 0, so it counts 0 owned and the bag is not asked for it.
    for (size_t i = 0; i < 3; ++i)
        own_[i] = bag && material_[i] > 0 ? bag->getItemNum(material_[i]) : 0;
    if (goldText_) {
        goldText_->setString(std::to_string(gold_));
        goldText_->setVisible(true);
    }
    if (resultHolder_)
        if (SimpleSlotUI* icon = SimpleSlotUI::create(resultId_, 0, 1, 0)) {
            icon->setName("slotUI");
            resultHolder_->addChild(icon);
        }

    if (mode_ == MODE_GEM) {
        if (forgeButton_) forgeButton_->loadTextureNormal("mingke.png", eng::ui::ResType::Frame);
        showNode(diamondDes_, true);
        showNode(material_grp_, true);
        const eng::ValueMap& gem = row("DiamondData", resultId_);
        showText(itemName_, textCell(gem, "name"), palette(cell(gem, "color")));
        showNode(propName_[1], false);
        showNode(propNum_[1], false);
        size_t shown = 0;
        // Fills the two property lines from the first positive values. A gem with def 5, hp 40 and
        // crit 3 shows "+5" and "+40"; crit is left out because both lines are taken.
        for (const char* k : kGemKeys) {
            const int v = cell(gem, k);
            if (v <= 0 || shown >= 2) continue;
            showText(propName_[shown], PropData::getPropName(k), Consts::RGB[0]);
            showText(propNum_[shown], "+" + std::to_string(v), Consts::RGB[1]);
            ++shown;
        }
        for (size_t i = 0; i < 2; ++i) {
            if (propName_[i]) propName_[i]->enableOutline(kBlack, OUTLINE);
            if (propNum_[i]) propNum_[i]->enableOutline(kBlack, OUTLINE);
        }
    } else {
        // In magic mode the ability texts are those inside the item group. The members are pointed
        // at them so that showAbility and refreshPetTalent write to the texts on view.
        abilityLabel_ = text(itemDes_, "TxtReqAblity");
        abilityText_ = text(itemDes_, "TxtReqAblityNum");
        const eng::ValueMap& made = row("MagicItemData", resultId_);
        showText(text(itemDes_, "TxtItemName"), textCell(made, "name"),
                 palette(cell(made, "color")));
        showText(text(itemDes_, "TxtProp1"), textCell(made, "dec"), Consts::RGB[0]);
        // Magic recipes take their threshold from the second skill column; the value read from the
        // first one above applies to gems.
        needAbility_ = cell(recipe, "petSpecialSkill2");
        if (abilityLabel_) {
            abilityLabel_->enableOutline(kBlack, OUTLINE);
            abilityLabel_->setVisible(true);
        }
        // Called here as well as at the end, because the unlearned branch below returns early.
        showAbility();
        if (!learned_) {
            if (forgeButton_) forgeButton_->loadTextureNormal("xuexi.png", eng::ui::ResType::Frame);
            // Learning costs no gold, so the amount is cleared here and the same check and payment
            // code can serve both learning and forging.
            gold_ = 0;
            showNode(goldText_, false);
            showNode(itemDes_, true);
            showNode(learn_, true);
            txOutline(learn_, "TxtReqMaterial", OUTLINE);
            // The book takes the place of the materials: book 70 gives materials {70, 0, 0} and
            // needs {1, 0, 0}. The loops in onTouchBtn and the removals in effHandle then handle
            // it as one more material.
            material_ = {cell(recipe, "skillLearn"), 0, 0};
            need_ = {1, 0, 0};
            own_ = {bag && material_[0] > 0 ? bag->getItemNum(material_[0]) : 0, 0, 0};
            const eng::ValueMap& book = row("ItemData", material_[0]);
            showText(text(learn_, "TxtReqMaterial1"), textCell(book, "name"),
                     palette(cell(book, "color")));
            showText(text(learn_, "TxtReqMaterialNum1"), std::to_string(own_[0]) + "/1",
                     own_[0] > 0 ? kGreen : kRed);
            return;
        }
        if (forgeButton_) forgeButton_->loadTextureNormal("forge.png", eng::ui::ResType::Frame);
        showNode(itemDes_, true);
        showNode(material_grp_, true);
        if (itemName_) itemName_->setString(textCell(made, "name") + ":" + textCell(made, "dec"));
    }
    showAbility();
    // Places with no material keep the hidden state set at the top. A count is red while too few
    // are owned: 3 of 5 reads "3/5" in red, 5 of 5 in green.
    for (size_t i = 0; i < 3; ++i) {
        if (material_[i] <= 0) continue;
        const eng::ValueMap& item = row("ItemData", material_[i]);
        showText(materialName_[i], textCell(item, "name"), palette(cell(item, "color")));
        showText(materialNum_[i], std::to_string(own_[i]) + "/" + std::to_string(need_[i]),
                 own_[i] < need_[i] ? kRed : kGreen);
    }
}

// Makes its checks before anything is spent, in the order gold, pet ability, materials, bag room.
// The first one that fails ends the tap with nothing changed.
void ForgePanel::onTouchBtn(eng::Ref*, int type) {
    if (!GameContext::isTouchEventEnd(type) || busy_) return;
    Audio::playEffect("BtnClick");
    GlobalInfo* wallet = GameContext::globalInfo;
    if (!wallet || !wallet->checkMoneyEnough(gold_, false)) return;
    const bool learning = mode_ == MODE_MAGIC && !learned_;
    // The pets' ability limits forging only; a book can be learned with no pet in place. Ability
    // equal to the need is enough.
    if (!learning && ability_ < needAbility_) {
        ActionCaster::instance()->castPrompt(
            languageText(mode_ == MODE_GEM ? TEXT_GEM_ABILITY : TEXT_MAGIC_ABILITY), nullptr, false,
            false);
        return;
    }
    for (size_t i = 0; i < 3; ++i) {
        // Unused places have 0 owned and 0 needed, so they pass.
        if (own_[i] < need_[i]) {
            ActionCaster::instance()->castPrompt(
                languageText(learning ? TEXT_NO_BOOK : TEXT_NO_MATERIAL), nullptr, false, false);
            return;
        }
    }
    // Nothing is spent for a result the bag could not take.
    if (!learning && resultId_ > 0 && !BagMgr::instance()->canAddItem(resultId_, 1)) {
        ActionCaster::instance()->castPrompt(languageText(TEXT_BAG_FULL), nullptr, false, false);
        return;
    }
    // Set before the work starts, since the calls in effHandle must not let a second tap or a
    // close in. effHandle clears it at its end.
    busy_ = true;
    if (forgeButton_) forgeButton_->setVisible(false);
    effHandle(0, 4);
}

// Spends the costs and delivers the result for the recipe last shown; code 4 is the one it acts
// on. It makes no checks of its own, so call it after those of onTouchBtn.
void ForgePanel::effHandle(int, int code) {
    if (code != 4) return;
    // Taken once at the start, because the updateView call at the end changes learned_.
    const bool learning = mode_ == MODE_MAGIC && !learned_;
    if (SlotList* bag = BagMgr::instance()->bag(BAG_ITEM)) {
        // Places with a need of 0 are skipped, so learning takes away one book and nothing else.
        if (need_[0] >= 1) bag->removeItem(material_[0], need_[0]);
        if (need_[1] > 0) bag->removeItem(material_[1], need_[1]);
        if (need_[2] > 0) bag->removeItem(material_[2], need_[2]);
    }
    // gold_ is 0 when a recipe is being learned, so the wallet loses nothing then.
    if (GlobalInfo* wallet = GameContext::globalInfo) wallet->addMoney(-gold_, GOLD_REASON, true);
    const eng::ValueMap& made = row(mode_ == MODE_GEM ? "DiamondData" : "MagicItemData", resultId_);
    const std::string name = textCell(made, "name");
    if (!learning) {
        const int slot = BagMgr::instance()->addItem(resultId_, 1, -1, true);
        if (DataCenter* dc = DataCenter::instance()) dc->updateCharBagSlots(false);
        Audio::playEffect("qianghua");
        if (slot) {
            ActionCaster::instance()->castPrompt(languageText(TEXT_FORGED, {{"item", name}}),
                                                 nullptr, false, false);
        } else {
            ENG_LOGW(kTag, "recipe %s: item %d found no room", recipeId_.c_str(), resultId_);
        }
        if (mode_ == MODE_GEM) {
            AchievementManager::instance().update(ACHIEVE_ENGRAVE,
                                                  cell(Item::getData(resultId_), "color"));
            TalkingDataGAProxy::onTDEvent("BAGUA_MINGKE");
        } else {
            AchievementManager::instance().update(ACHIEVE_FORGE, 1);
            TalkingDataGAProxy::onTDEvent("BAGUA_DUANZAO");
        }
        ENG_LOGI(kTag, "recipe %s forged: item %d", recipeId_.c_str(), resultId_);
    } else {
        // The flag in the key turns to 1, so the updateView below shows the recipe as learned,
        // with its forge button and real materials.
        recipeKey_ = "2|" + recipeId_ + "|1";
        // material_[0] is still the book's id here; updateView replaces it with the recipe's first
        // material, so the skill has to be stored before that call.
        addSkillToDB(std::to_string(material_[0]));
        ActionCaster::instance()->castPrompt(languageText(TEXT_LEARNED, {{"name", name}}), nullptr,
                                             false, false);
        // The button is looked up by tag because its category may be closed, in which case there
        // is none to rename. An open one loses its unlearned mark and gets the new key, so a later
        // tap reads it as learned.
        if (auto* item = list_ ? dynamic_cast<eng::ui::Button*>(list_->getChildByTag(selectedTag_))
                               : nullptr) {
            item->setTitleText(name);
            setKey(item, recipeKey_);
        }
        ENG_LOGI(kTag, "recipe %s learned with book %d", recipeId_.c_str(), material_[0]);
    }
    // Reads the bag again after the spending, so the next tap is checked against the counts that
    // are left.
    updateView(recipeKey_);
    if (forgeButton_) forgeButton_->setVisible(true);
    busy_ = false;
}

bool ForgePanel::checkSkill(const std::string& id) const {
    const CharInfo* hero = GameContext::charInfo;
    return hero && hero->hasForgeSkill(id);
}

// Appends the id to the cached list of learned skills, with "|" between entries: "12|15" and id 7
// give "12|15|7". An id already known is not added twice.
void ForgePanel::addSkillToDB(const std::string& id) {
    DataCenter* dc = DataCenter::instance();
    if (!dc || id.empty() || checkSkill(id)) return;
    const SaveDoc* doc = dc->getCacheDoc(DataCenter::G_FORGE_SKILL);
    if (!doc) {
        ENG_LOGW(kTag, "no \"%s\": book %s is not kept", DataCenter::G_FORGE_SKILL, id.c_str());
        return;
    }
    const std::string list = jsonText(*doc, "skillList");
    dc->setCache(DataCenter::G_FORGE_SKILL, "skillList", eng::Value(list + "|" + id));
}

// ---- The assisting pets ---------------------------------------------------------

eng::ui::Widget* ForgePanel::childByTag(int tag) const {
    return right_ ? dynamic_cast<eng::ui::Widget*>(right_->getChildByTag(tag)) : nullptr;
}

// Positions count from 0. One out of range gives null, as does a slot the layout lacks, and the
// callers pass over both.
eng::ui::Widget* ForgePanel::petSlot(int position) const {
    return position >= 0 && position < PET_SLOTS ? childByTag(SLOT_TAGS[position]) : nullptr;
}

eng::ui::Widget* ForgePanel::petButton(int position) const {
    return position >= 0 && position < PET_SLOTS ? childByTag(BUTTON_TAGS[position]) : nullptr;
}

// Maps a slot back to its position by tag, the reverse of petSlot. A null or foreign node gives
// -1, which petButton in turn answers with null.
int ForgePanel::fillPosition(const eng::Node* slot) const {
    for (int i = 0; i < PET_SLOTS; ++i)
        if (slot && slot->tag() == SLOT_TAGS[i]) return i;
    return -1;
}

// Opens the chooser: a mask goes over the centre, the chooser slides down into place, and the pet
// list is built afresh.
void ForgePanel::onTouchPetSlot(eng::Ref*, int type) {
    if (busy_ || !GameContext::isTouchEventEnd(type) || !chooser_ || chooser_->isVisible()) return;
    Audio::playEffect("BtnClick");
    if (center_) {
        if (mask_) mask_->removeFromParent();
        const eng::Size& layer = VisibleRect::getLayerSize();
        mask_ = eng::LayerColor::create(Consts::PANEL_BACK_WHITE, layer.width, layer.height);
        if (mask_) {
            mask_->setName("ForgeMask");
            mask_->setScale(kMaskScale);
            center_->addChild(mask_, kZMask);
            eng::ColorLayer* mask = mask_;
            // The swallower is attached a moment later. The comparison covers a mask that was
            // closed or replaced in between: only the mask still in use gets it.
            mask_->scheduleOnce(
                [this, mask](float) {
                    if (mask_ == mask) maskSwallower_.attach(mask);
                },
                kMaskDelay, "forgeMask");
        }
    }
    // The layout's own position is the target; the chooser is put 480 above it and takes 0.3
    // seconds to come down.
    const eng::Vec2 home = chooser_->position();
    chooser_->setVisible(true);
    chooser_->setPosition(home.x, home.y + kChooserDrop);
    chooser_->runAction(eng::MoveTo::create(kChooserTime, home));
    chooser_->setEnabled(true);
    chooser_->setTouchEnabled(true);
    if (root_) root_->setLocalZOrder(kZRootOverChooser);
    if (chooserList_) chooserList_->setTouchEnabled(true);
    initPetList();
}

// Lists the pets that have the talent this mode uses, in sortPetList's order. Busy pets are listed
// too, but with a state mark in place of a choose button.
void ForgePanel::initPetList() {
    listed_.clear();
    if (!chooserList_) return;
    chooserList_->removeAllChildren();
    PetMgr* pets = PetMgr::instance();
    std::vector<PetSlot*> shown;
    for (const auto& entry : pets->getPets())
        if (entry.second && pets->hasTalent(entry.second->id, talentType))
            shown.push_back(entry.second.get());
    std::sort(shown.begin(), shown.end(), sortPetList);
    const eng::Size view = chooserList_->contentSize();
    // At least as tall as the view, so that few rows still start at the top. With a pitch of 80
    // and a view of 300, five pets give 400, the first row at 320 and the last at 0.
    const float height = std::max(ROW_PITCH * static_cast<float>(shown.size()), view.height);
    chooserList_->setInnerContainerSize({view.width, height});
    chooserList_->jumpToTop();
    for (size_t i = 0; i < shown.size(); ++i) {
        PetSlot* pet = shown[i];
        listed_.push_back(pet->id);
        eng::ui::Widget* holder = eng::ui::Widget::create();
        eng::ui::Widget* rowLayout = zccs::getCCSUICfg(ROW_LAYOUT);
        if (!holder || !rowLayout) {
            ENG_LOGW(kTag, "%s cannot be built: pet %d is not listed", ROW_LAYOUT, pet->id);
            continue;
        }
        // refreshPetList finds a pet's row by this tag when only its button picture has to change.
        holder->setTag(pet->id);
        holder->setName("PetRow" + std::to_string(i));
        rowLayout->setTag(pet->id);
        rowLayout->setTouchEnabled(true);
        rowLayout->setSwallowTouches(false);
        holder->addChild(rowLayout);
        holder->setPosition(5, height - static_cast<float>(i + 1) * ROW_PITCH);
        if (eng::ui::Text* name = text(rowLayout, "TxtName"))
            showText(name, pet->name, palette(pet->color));
        if (eng::ui::Text* state = text(rowLayout, "TxtState")) state->setVisible(false);
        if (eng::ui::Text* value = text(rowLayout, "TxtAblity"))
            showText(value,
                     languageText(talentType == 2 ? TEXT_GEM_TALENT : TEXT_MAGIC_TALENT) + ":" +
                         std::to_string(pets->getTalent(pet->id, talentType)),
                     Consts::RGB[0]);
        if (auto* icon = eng::ui::findByName<eng::ui::Image>(rowLayout, "ImgIcon"))
            icon->loadTexture("Icon/" + pet->icon + ".png", eng::ui::ResType::Frame);
        const char* mark = pet->state == PetSlot::IN_FORMATION    ? "Common/shangzhenzhong.png"
                           : pet->state == PetSlot::ON_EXPEDITION ? "Common/tansuozhong.png"
                                                                  : nullptr;
        if (mark)
            if (eng::ui::Image* s = eng::ui::Image::create()) {
                s->loadTexture(mark, eng::ui::ResType::Frame);
                s->setPosition(33, 28);
                s->setName("StateMark");
                rowLayout->addChild(s, kZStateMark);
            }
        if (auto* choose = eng::ui::findByName<eng::ui::Button>(rowLayout, "BtnChoose")) {
            // Pets in formation or on an expedition cannot be chosen. setPetOn checks the same two
            // states again, as a pet's state may change while the list is open.
            const bool free =
                pet->state != PetSlot::IN_FORMATION && pet->state != PetSlot::ON_EXPEDITION;
            choose->setVisible(free);
            choose->setTouchEnabled(free);
            choose->loadTextureNormal(isPetOn(pet) ? "yixuanze.png" : "choose.png",
                                      eng::ui::ResType::Frame);
            // The listener keeps the id and looks the pet up at the tap, so a pet that has gone
            // since gives no stale pointer; selectPet ignores a null one.
            const int id = pet->id;
            choose->addTouchEventListener([this, id](eng::Ref* s, eng::ui::TouchKind k) {
                selectPet(s, static_cast<int>(k), PetMgr::instance()->getPet(id));
            });
        }
        chooserList_->addChild(holder);
    }
}

void ForgePanel::selectPet(eng::Ref*, int type, PetSlot* pet) {
    if (!GameContext::isTouchEventEnd(type) || !pet || busy_) return;
    Audio::playEffect("BtnClick");
    // One button serves both ways: a pet already in a slot is taken out, any other is put in. The
    // row's picture is touched only if that worked, for instance not when the slots are full.
    const bool changed = isPetOn(pet) ? setPetOff(pet) : setPetOn(pet);
    if (changed) refreshPetList(pet);
}

// Searches the slots for a figure whose key is the pet's id. The figures themselves are the record
// of who assists; there is no separate list to keep in step.
eng::Node* ForgePanel::isPetOn(const PetSlot* pet) const {
    if (!pet) return nullptr;
    const std::string id = std::to_string(pet->id);
    for (int i = 0; i < PET_SLOTS; ++i) {
        eng::ui::Widget* slot = petSlot(i);
        eng::Node* figure = slot ? slot->getChildByTag(FIGURE_TAG) : nullptr;
        if (figure && keyOf(figure) == id) return figure;
    }
    return nullptr;
}

// Puts the pet's figure into the first free slot, not the one that was tapped to open the chooser.
// Returns false with nothing changed for a busy pet, one already placed, full slots or a figure
// that cannot be built.
bool ForgePanel::setPetOn(PetSlot* pet) {
    if (!pet || pet->state == PetSlot::IN_FORMATION || pet->state == PetSlot::ON_EXPEDITION ||
        isPetOn(pet))
        return false;
    int position = -1;
    // A slot is free when it has no child with the figure's tag; the loop ends at the first such
    // slot.
    for (int i = 0; i < PET_SLOTS && position < 0; ++i) {
        eng::ui::Widget* slot = petSlot(i);
        if (slot && !slot->getChildByTag(FIGURE_TAG)) position = i;
    }
    if (position < 0) return false;
    eng::ui::Widget* slot = petSlot(position);
    auto data = ResourceManager::instance().getSkeletonData(pet->avatar, -1, 0);
    // A scale that is missing, not a number, zero, negative or not finite falls back to 1, so the
    // figure cannot vanish or turn over through bad data.
    const eng::Value* scaleCell = PetMgr::getPetPropTemp(pet->tempId).find("scale3");
    float scale = scaleCell && scaleCell->isNumber() ? scaleCell->asFloat() : 1.0f;
    if (!std::isfinite(scale) || scale <= 0) scale = 1.0f;
    BaseSprite* figure = data ? BaseSprite::createWithData(std::move(data), scale) : nullptr;
    if (!figure) {
        ENG_LOGW(kTag, "pet %d: no figure \"%s\"", pet->id, pet->avatar.c_str());
        return false;
    }
    figure->setPosition(kFigureX, 0);
    figure->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
    // The id on the figure is what isPetOn compares and refreshPetTalent reads to count the
    // talent, so it has to be set before that refresh.
    setKey(figure, std::to_string(pet->id));
    figure->setTag(FIGURE_TAG);
    figure->setName("PetFigure");
    // Slots from the third on are mirrored by a negative horizontal scale, so their figures face
    // the other way.
    if (position >= 2) figure->setScaleX(-figure->scaleX());
    slot->addChild(figure);
    showNode(petButton(position), false);

    Rect2D box;
    // A figure without a box named "bd" gets a fixed one, so it can still be tapped to take the
    // pet out.
    if (!figure->getCustomBoundingBox("bd", box, "bd")) box = {-30, 0, 30, 80};
    const float sx = std::fabs(slot->scaleX());
    const float sy = std::fabs(slot->scaleY());
    if (eng::ui::Widget* touch = eng::ui::Widget::create()) {
        touch->setTag(FIGURE_TOUCH_TAG);
        touch->setName("PetTouch");
        touch->setContentSize({box.width() * sx, box.height() * sy});
        touch->setAnchorPoint({0.5f, 0.0f});
        touch->setPosition(0, box.height() / 2);
        touch->setTouchEnabled(true);
        const int id = pet->id;
        touch->addTouchEventListener([this, id](eng::Ref* s, eng::ui::TouchKind k) {
            onTouchPetSprite(s, static_cast<int>(k), PetMgr::instance()->getPet(id));
        });
        figure->addChild(touch);
    }
    ENG_LOGI(kTag, "pet %d stands in slot %d", pet->id, SLOT_TAGS[position]);
    refreshPetTalent();
    return true;
}

bool ForgePanel::setPetOff(PetSlot* pet) {
    eng::Node* figure = isPetOn(pet);
    if (!figure) return false;
    // The position is read from the parent, so this has to come before the figure is removed. The
    // slot's button is shown again, undoing what setPetOn hid.
    const int position = fillPosition(figure->parent());
    showNode(petButton(position), true);
    figure->removeFromParent();
    ENG_LOGI(kTag, "pet %d leaves slot %d", pet->id, position >= 0 ? SLOT_TAGS[position] : 0);
    // Run after the removal, or the leaving pet would still be counted.
    refreshPetTalent();
    return true;
}

void ForgePanel::onTouchPetSprite(eng::Ref*, int type, PetSlot* pet) {
    if (!GameContext::isTouchEventEnd(type) || busy_ || !pet) return;
    Audio::playEffect("BtnClick");
    if (setPetOff(pet)) refreshPetList(pet);
}

// Changes the picture on one row's button without rebuilding the list, so the scroll position
// stays. A pet with no row in the list is passed over.
void ForgePanel::refreshPetList(const PetSlot* pet) {
    if (!pet || !chooserList_) return;
    eng::Node* holder = chooserList_->getChildByTag(pet->id);
    auto* choose = holder ? eng::ui::findByName<eng::ui::Button>(holder, "BtnChoose") : nullptr;
    if (choose)
        choose->loadTextureNormal(isPetOn(pet) ? "yixuanze.png" : "choose.png",
                                  eng::ui::ResType::Frame);
}

// Adds up the placed pets' talent from scratch, so no running total can drift. Pets with 30 and 25
// against a need of 60 give "55/60" in red; empty slots add nothing.
void ForgePanel::refreshPetTalent() {
    ability_ = 0;
    for (int i = 0; i < PET_SLOTS; ++i) {
        eng::ui::Widget* slot = petSlot(i);
        eng::Node* figure = slot ? slot->getChildByTag(FIGURE_TAG) : nullptr;
        if (figure) ability_ += PetMgr::instance()->getTalent(to_int(keyOf(figure)), talentType);
    }
    if (abilityText_)
        showText(abilityText_, std::to_string(ability_) + "/" + std::to_string(needAbility_),
                 ability_ < needAbility_ ? kRed : kGreen);
}

void ForgePanel::closePetChoosePanel(eng::Ref*, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClose");
    // The swallower comes off before its mask is removed. Clearing mask_ also stops a delayed
    // attach that has not run yet.
    maskSwallower_.detach();
    if (mask_) mask_->removeFromParent();
    mask_ = nullptr;
    if (root_) root_->setLocalZOrder(kZRoot);
    if (chooser_) {
        // Hiding the chooser is what allows the next tap on a slot to open it again. The placed
        // pets stay as they are, since each choice took effect at once.
        chooser_->setVisible(false);
        chooser_->setEnabled(false);
        chooser_->setTouchEnabled(false);
    }
}

}  // namespace zib
