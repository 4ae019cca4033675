/*
 * Rolls one property of a material piece into a line of a bagua piece, shows old against new, and
 * lets the player keep the result or pay cash to undo it. setPiece must come after init, since it
 * fills the widgets init found and sets the price and default line. freshProp pays, writes and
 * locks the window; the timed highlight, or the skip box directly, leads to showFreshOkView, which
 * unlocks it and leaves freshOK or freshCancel to close. oldProp_, newProp_ and changedLine_ carry
 * the roll to the result and the undo.
 */
#include "screens/hero/bagua_fresh_panel.h"

#include <vector>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/prop_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/layout_widget.h"
#include "hero/achievement_manager.h"
#include "items/bagua_item.h"
#include "items/bagua_mgr.h"
#include "items/item.h"
#include "meta/guide_manager.h"
#include "save/data_center.h"
#include "screens/hero/bagua_panel.h"
#include "screens/hero/bagua_tips_ui.h"

namespace zib {

// Static, so it is shared by all instances; init loads it again from the stored record and
// storeSkip keeps the two equal.
bool BaguaFreshPanel::cb_state = false;

namespace {

constexpr const char* kTag = "bagua";
constexpr const char* kRecordTable = "baguaFresh";
constexpr const char* kRecordKey = "cb_state";
constexpr const char* kEmpty = BaguaItem::EMPTY_PROP;
constexpr const char* kTickKey = "freshEffect";
// Language texts: the gold word after the price; the score word.
constexpr int kTextGold = 64;
constexpr int kTextScore = 510;
constexpr int kReasonFresh = 1116;
// The highlight slows after these steps, stops after the last, then blinks.
constexpr int kFastSteps = 20;
constexpr int kMidSteps = 30;
constexpr int kSlowSteps = 35;
constexpr int kStopAfter = 40;
constexpr int kBlinks = 8;
const eng::Vec2 kHighlightShift{42, 10};
constexpr float kMarkDy = 9;
constexpr eng::Color4B kBlack{0, 0, 0, 255};

BaguaItem* pieceOf(const Slot* slot) {
    return slot ? Item::toBaguaItem(slot->getItem()) : nullptr;
}

}  // namespace

BaguaFreshPanel::BaguaFreshPanel() : BaguaPiecePanel(kPanelId) {}

eng::ui::Widget* BaguaFreshPanel::find(eng::Node* in, const std::string& name) const {
    return layout::find<eng::ui::Widget>(in, LAYOUT, name);
}

bool BaguaFreshPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    root_ = layout::attach(this, LAYOUT, kPanelId);
    if (!root_) return true;
    // The groups are looked up first because the searches below run inside them; the two show in
    // turn, the roll first and the result after it.
    rollGroup_ = find(root_, "GrpXiLian");
    okGroup_ = find(root_, "GrpXiLianOK");
    if (rollGroup_) rollGroup_->setVisible(true);
    if (okGroup_) okGroup_->setVisible(false);
    txOutline(rollGroup_, "TxtXiLian", 2);
    txOutline(okGroup_, "TxtTitle", 2);
    left_ = find(rollGroup_, "GrpLeft");
    right_ = find(rollGroup_, "GrpRight");
    mark_ = find(left_, "ImgXuanZhong");
    goldText_ = layout::find<eng::ui::Text>(rollGroup_, LAYOUT, "TxtGold");
    if (goldText_) {
        goldText_->enableOutline(kBlack, 2);
        goldText_->setString("");
    }
    // A stored 1 means the highlight is skipped; any other value reads as off.
    cb_state = DataCenter::instance()->getSimpleRecord(kRecordTable, kRecordKey) == 1;
    skip_ = layout::find<eng::ui::CheckBox>(rollGroup_, LAYOUT, "Check");
    if (skip_) {
        skip_->setSelected(cb_state);
        skip_->addEventListener(
            [this](eng::Ref*, eng::ui::CheckBoxEvent) { storeSkip(skip_->isSelected()); });
    }
    if (eng::ui::Text* caption = BasePanel::getUIText(rollGroup_, "Txt3", true, 2)) {
        caption->setTouchEnabled(true);
        // A tap on the caption flips the box and stores the new state itself, so the text works
        // like the box.
        caption->addClickEventListener([this](eng::Ref*) {
            if (!skip_) return;
            skip_->setSelected(!skip_->isSelected());
            storeSkip(skip_->isSelected());
        });
    }
    for (int i = 0; i < 6; ++i) {
        const std::string name = "TxtProp" + std::to_string(i);
        eng::ui::Text* line = layout::find<eng::ui::Text>(left_, LAYOUT, name);
        pieceLines_[static_cast<size_t>(i)] = line;
        if (line) {
            line->setString("");
            line->setTouchEnabled(true);
            line->addTouchEventListener([this, line](eng::Ref*, eng::ui::TouchKind kind) {
                // Lines can't be chosen during a roll: selectProp would overwrite chosen_ and
                // oldProp_, which the result view and the undo still need.
                if (!GameContext::isTouchEventEnd(static_cast<int>(kind)) || rolling_) return;
                Audio::playEffect("BtnChoose");
                selectProp(line);
            });
        }
        // The material's lines use the same names under the other group and get no touch listener,
        // as the drawn line is picked at random.
        materialLines_[static_cast<size_t>(i)] = layout::find<eng::ui::Text>(right_, LAYOUT, name);
        if (materialLines_[static_cast<size_t>(i)])
            materialLines_[static_cast<size_t>(i)]->setString("");
    }
    rollButton_ = find(rollGroup_, "BtnXiLian");
    closeButton_ = find(rollGroup_, "BtnClose");
    if (rollButton_)
        rollButton_->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            freshProp(sender, static_cast<int>(kind));
        });
    if (closeButton_)
        closeButton_->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            onTouchClose(sender, static_cast<int>(kind));
        });
    if (eng::ui::Widget* options = find(okGroup_, "GrpBtnOption")) {
        if (auto* ok = find(options, "BtnOk"))
            ok->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                freshOK(sender, static_cast<int>(kind));
            });
        if (auto* cancel = find(options, "BtnCancel"))
            cancel->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                freshCancel(sender, static_cast<int>(kind));
            });
    }
    price_ = 0;
    rolling_ = false;
    return true;
}

void BaguaFreshPanel::storeSkip(bool on) {
    cb_state = on;
    DataCenter::instance()->updateSimpleRecord(kRecordTable, kRecordKey, on ? 1 : 0);
}

int BaguaFreshPanel::transTagToIndex(int tag) {
    const int offset = tag - FIRST_LINE_TAG;
    if (offset < 0 || offset > 10 || offset % 2 != 0) return 0;
    return offset / 2 + 1;
}

void BaguaFreshPanel::selectProp(eng::ui::Widget* line) {
    if (!line) return;
    const int chosen = transTagToIndex(line->tag());
    if (chosen == 0) {
        ENG_LOGW(kTag, "line tag %d names no property line", line->tag());
        return;
    }
    chosen_ = chosen;
    BaguaItem* piece = pieceOf(piece_.get());
    const std::string prop = piece ? piece->getProp(chosen_) : kEmpty;
    // Empty text is stored as kEmpty so that showFreshOkView has a single form to test for
    // "nothing here before".
    oldProp_ = prop.empty() ? kEmpty : prop;
    // The mark moves only vertically and keeps its own x.
    if (mark_) mark_->setPosition(mark_->positionX(), line->positionY() + kMarkDy);
}

// Fills one half of the window from a slot's piece. The piece side also sets the price and
// preselects a line; the material side instead records how far the highlight may run.
void BaguaFreshPanel::fillSide(eng::ui::Widget* side, Slot* slot, bool isPiece) {
    BaguaItem* piece = pieceOf(slot);
    if (!side || !piece) return;
    const eng::ValueMap& row = Item::getData(piece->getId());
    if (auto* name = layout::find<eng::ui::Text>(side, LAYOUT, "TxtName")) {
        name->setString(item_row::textOf(row, "name"));
        // The colour is held to 1 to 5 before the lookup, so a row with 0 gets colour 1.
        name->setTextColor(Item::getColor4B(std::clamp(item_row::intOf(row, "color"), 1, 5)));
    }
    if (auto* score = layout::find<eng::ui::Text>(side, LAYOUT, "TxtPower"))
        score->setString(languageText(kTextScore) + ":" +
                         std::to_string(BaguaMgr::getPieceProp(slot).calculate()));
    auto& lines = isPiece ? pieceLines_ : materialLines_;
    int firstEmpty = -1;
    for (int i = 0; i < 6; ++i) {
        eng::ui::Text* line = lines[static_cast<size_t>(i)];
        const std::string prop = piece->getProp(i + 1);
        std::string words;
        int grade = 1;
        if (!BaguaTipsUI::propLine(prop, words, grade)) {
            if (firstEmpty < 0) firstEmpty = i;
            if (line) line->setString("");
            continue;
        }
        if (line) BaguaTipsUI::showProp(line, prop);
        // Ends as the index of the last filled line, where the highlight wraps: with four
        // properties in the first four lines it is 3.
        if (!isPiece) lastMaterialLine_ = i;
    }
    if (!isPiece) return;
    // The price comes from the row of the piece being changed, not from the material's.
    price_ = item_row::intOf(row, "strengthGold");
    if (goldText_) goldText_->setString(std::to_string(price_) + languageText(kTextGold));
    selectProp(lines[static_cast<size_t>(firstEmpty < 0 ? 0 : firstEmpty)]);
}

void BaguaFreshPanel::setPiece(Slot* piece, Slot* material, BasePanel* owner) {
    // piece_ must be set before fillSide runs, because selectProp reads the old property from it
    // and not from the argument.
    piece_ = piece;
    material_ = material;
    owner_ = owner;
    fillSide(left_, piece, true);
    fillSide(right_, material, false);
}

// ---- The roll ---------------------------------------------------------------------

void BaguaFreshPanel::freshProp(eng::Ref* sender, int type) {
    // Only the end of a touch counts, and a roll under way blocks another, so one roll can't be
    // paid twice.
    if (!GameContext::isTouchEventEnd(type) || rolling_) return;
    if (sender) Audio::playEffect("BtnClick");
    GlobalInfo* wallet = GameContext::globalInfo;
    BaguaMgr* mgr = BaguaMgr::instance();
    BaguaItem* piece = pieceOf(piece_.get());
    if (!wallet || !piece || !BaguaMgr::isValidPieceSlot(material_.get())) return;
    // Nothing is paid for a material without a property to draw.
    int drawn = -1;
    const std::string prop = mgr->randomFreshProp(material_.get(), drawn);
    if (drawn < 0 || prop.empty()) {
        ENG_LOGW(kTag, "material %d has no property to draw: nothing rolled",
                 material_->getItem()->getId());
        return;
    }
    if (!wallet->checkMoneyEnough(price_, true)) return;
    // The lines are compared on the piece worn at this position; with none worn the method leaves
    // before any gold is taken.
    BaguaSlot* worn = mgr->getMatchSlot(BaguaMgr::getPiecePos(piece->getId()));
    BaguaItem* target = pieceOf(worn);
    if (!target) return;
    // A copy, not a reference: the write below changes the piece, and the comparison needs the
    // lines as they were.
    const std::array<std::string, 6> before = target->getProps();
    // The price, the draw and the material go together: what is paid is
    // written before the highlight starts.
    wallet->addMoney(-price_, kReasonFresh, false);
    newProp_ = prop;
    drawn_ = drawn;
    mgr->freshPieceProp(piece_.get(), material_.get(), chosen_, newProp_, true);
    // The panel lets go of the used material, while the texts in materialLines_ stay for the
    // highlight to run over.
    material_ = nullptr;
    changedLine_ = 0;
    for (int n = 1; n <= 6; ++n) {
        if (target->getProp(n) == before[static_cast<size_t>(n - 1)]) continue;
        changedLine_ = n;
        const std::string& old = before[static_cast<size_t>(n - 1)];
        oldProp_ = old.empty() ? kEmpty : old;
        break;
    }
    // The draw equalled the old text, so both sides are made the same and the result shows +0.
    if (changedLine_ == 0) oldProp_ = newProp_;
    // Set only now, after every early return, so a refused roll never leaves the window locked;
    // showFreshOkView clears it and enables the buttons again.
    rolling_ = true;
    if (rollButton_) rollButton_->setEnabled(false);
    if (closeButton_) closeButton_->setEnabled(false);
    if (skip_ && skip_->isSelected()) {
        showFreshOkView();
        return;
    }
    highlightLine_ = 0;
    step_ = 0;
    timer_ = 0;
    blinks_ = 0;
    schedule([this](float dt) { showFreshEffect(dt); }, TICK, kTickKey);
}

void BaguaFreshPanel::showFreshEffect(float dt) {
    // Steps 0 to 20 advance on each tick; after that 0.1 s must pass up to step 30, 0.15 s up to
    // step 35 and 0.2 s from then on.
    if (step_ > kFastSteps) {
        timer_ += dt;
        const float wait = step_ <= kMidSteps ? 0.1f : step_ <= kSlowSteps ? 0.15f : 0.2f;
        // A tick due on the wait itself counts, whatever the float sums.
        if (timer_ + 1e-4f < wait) return;
        timer_ = 0;
    }
    // With no side to animate on, the result is shown at once; otherwise the buttons would stay
    // disabled.
    if (!right_) {
        unscheduleAllCallbacks();
        showFreshOkView();
        return;
    }
    // The highlight is made on the first tick and found by its tag afterwards; closeWin removes it
    // by the same tag.
    auto* highlight = dynamic_cast<eng::ui::Image*>(right_->getChildByTag(TAG_HIGHLIGHT));
    if (!highlight) {
        highlight = eng::ui::Image::create("bagua/xuanzhong.png", eng::ui::ResType::Frame);
        if (highlight) right_->addChild(highlight, 5, TAG_HIGHLIGHT);
    }
    if (highlight)
        if (eng::ui::Text* line = materialLines_[static_cast<size_t>(highlightLine_)])
            highlight->setPosition(line->position() + kHighlightShift);
    if (step_ > kStopAfter && highlightLine_ == drawn_) {
        if (blinks_ > kBlinks) {
            unscheduleAllCallbacks();
            showFreshOkView();
        } else {
            // Visibility flips nine times, for blinks_ 0 to 8, one flip per 0.2 s wait; the next
            // pass opens the result.
            if (highlight) highlight->setVisible(!highlight->isVisible());
            ++blinks_;
        }
        return;
    }
    ++step_;
    highlightLine_ = highlightLine_ >= lastMaterialLine_ ? 0 : highlightLine_ + 1;
}

// Both the animated and the skipped roll end here. The property is already stored, so this only
// shows it, unlocks the window and reports the roll.
void BaguaFreshPanel::showFreshOkView() {
    if (rollButton_) rollButton_->setEnabled(true);
    if (closeButton_) closeButton_->setEnabled(true);
    if (rollGroup_) rollGroup_->setVisible(false);
    if (okGroup_) okGroup_->setVisible(true);
    for (const char* name : {"TxtPropOld", "TxtPropNew", "TxtProp", "TxtProp1", "TxtProp_0_1",
                             "TxtProp_0", "TxtDiamond"})
        txOutline(okGroup_, name, 2);
    auto* oldLine = layout::find<eng::ui::Text>(okGroup_, LAYOUT, "TxtProp");
    auto* newLine = layout::find<eng::ui::Text>(okGroup_, LAYOUT, "TxtProp1");
    auto* diff = layout::find<eng::ui::Text>(okGroup_, LAYOUT, "TxtProp_0");
    auto* oldTitle = layout::find<eng::ui::Text>(okGroup_, LAYOUT, "TxtPropOld");
    auto* newTitle = layout::find<eng::ui::Text>(okGroup_, LAYOUT, "TxtPropNew");
    if (oldLine) oldLine->setString("");
    if (diff) diff->setString("+0");
    // Stays 0 when the line was empty before, so the whole score of the new property counts as
    // gain.
    int oldScore = 0;
    if (oldProp_ != kEmpty && BaguaTipsUI::showProp(oldLine, oldProp_)) {
        if (oldTitle) oldTitle->setTextColor(oldLine->textColor());
        oldScore = BaguaMgr::calSinglePropGs(oldProp_);
    }
    if (BaguaTipsUI::showProp(newLine, newProp_) && newTitle)
        newTitle->setTextColor(newLine->textColor());
    const int change = BaguaMgr::calSinglePropGs(newProp_) - oldScore;
    // Only the plus has to be added, as std::to_string writes the minus itself: 120 to 150 shows
    // "+30", 150 to 120 shows "-30".
    if (diff) diff->setString(change >= 0 ? "+" + std::to_string(change) : std::to_string(change));
    rolling_ = false;
    if (BaguaPanel* screen = board()) screen->refreshUI();
    // The achievement and the guide move on as soon as the result shows, so a later cancel doesn't
    // take them back.
    AchievementManager::instance().update(ACHIEVE_FRESH, 1);
    if (GuideManager* guide = GuideManager::instance()) guide->guideNext();
}

// ---- The result and closing -------------------------------------------------------

void BaguaFreshPanel::freshOK(eng::Ref* /*sender*/, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClick");
    // Keeping the roll needs no write, since freshProp made it.
    closeWin(false);
}

void BaguaFreshPanel::freshCancel(eng::Ref* /*sender*/, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClose");
    if (changedLine_ == 0) {
        // The draw matched what was there: nothing to put back, nothing paid.
        closeWin(true);
        return;
    }
    GlobalInfo* wallet = GameContext::globalInfo;
    // Without enough cash the window stays open with changedLine_ intact, so the player can still
    // keep the roll or try the undo again.
    if (!wallet || !wallet->checkCashEnough(RESTORE_CASH, true)) return;
    wallet->addCash(-RESTORE_CASH, GlobalInfo::CONSUME_CASH_FRESH, false);
    // The line the draw wrote, which is not always the chosen one: a chosen
    // empty line 5 or 6 fills the first free line from 4 on.
    BaguaMgr::instance()->freshPieceProp(piece_.get(), nullptr, changedLine_, oldProp_, true);
    // Cleared once the old text is back, so another cancel would take the free path above and not
    // charge again.
    changedLine_ = 0;
    closeWin(true);
}

void BaguaFreshPanel::closeWin(bool refresh) {
    // Holds the panel through the base class's close, which may release it. The timer stops first,
    // so no highlight tick runs on a closing window.
    eng::RefPtr<BaguaFreshPanel> keep(this);
    unscheduleAllCallbacks();
    if (right_) right_->removeChildByTag(TAG_HIGHLIGHT);
    BaguaPiecePanel::closeWin(refresh);
}

}  // namespace zib
