/*
 * Builds and runs the pop-up that shows a bagua piece and its buttons. open() empties the tips
 * layer, picks the form and creates one pop-up, or two side by side when the position is already
 * worn; create() leads through initForm to the base class, and initUI loads the layout, binds the
 * buttons and fills in the texts. The buttons act through BaguaMgr or hand both pieces on to
 * another panel. They share ready_ and closed_ as a gate: an action that goes through clears
 * ready_ and closes the pop-up, while updateData sets ready_ again for a new piece.
 */
#include "screens/hero/bagua_tips_ui.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/prop_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/sched/actions.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/base_panel.h"
#include "gui/layout_widget.h"
#include "gui/tips_ui_layer.h"
#include "items/bagua_item.h"
#include "items/bagua_mgr.h"
#include "items/item.h"
#include "screens/hero/bagua_fresh_panel.h"
#include "screens/hero/bagua_trans_panel.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "tips";
// Both tables are indexed by form_, 1 to 3; entry 0 just fills the place of a form that does not
// exist. initForm refuses other values before either table is read.
constexpr const char* kLayouts[] = {"", "BaGuaTipsRightLayer.ExportJson",
                                    "BaGuaTipsLayer.ExportJson", "BaGuaTipsLeftLayer.ExportJson"};
constexpr const char* kGroups[] = {"", "GrpBaGuaTipsRight", "GrpBaGuaTipsLeft", "GrpBaGuaTipsLeft"};
// Language texts: no score yet; the first line of a piece never rolled
// ({color}); the other lines of it; the sale ({num}); the question before
// selling a gold piece.
constexpr int kTextNoScore = 119;
constexpr int kTextFirstLine = 120;
constexpr int kTextOtherLine = 121;
constexpr int kTextSold = 210;
constexpr int kTextSellGold = 606;
// Colour from which a sale is asked about first: 5 asks, while 4 and below, including the 0 of a
// slot without an item, goes straight to sellNow.
constexpr int kSellAskFrom = 5;
// The embedded sell button stands this far left of its place, or this far
// right of the wear button after an update.
constexpr float kEmbeddedSellShift = -60;
constexpr float kEmbeddedSellBesideEquip = 44;
constexpr float kSlideIn = 480;
constexpr int kLines = 6;
// How many worn pieces of the colour each suit bonus needs.
constexpr int kSuitNeeds[] = {3, 5, 8};
constexpr eng::Color4B kWhite{255, 255, 255, 255};

int colourOfPiece(const Slot* slot) {
    Item* item = slot ? slot->getItem() : nullptr;
    return item ? item->getColor() : 0;
}

const BaguaItem* pieceOf(const Slot* slot) {
    return slot ? Item::toBaguaItem(slot->getItem()) : nullptr;
}

}  // namespace

// Leaves line and grade untouched when it returns false. The stored key counts from 1 and
// getPropKey2 from 0, so "3|40|2" looks up index 2 and gives that property's name followed by
// "+40", with grade 2; "3|40" gets grade 1. Fewer than two parts, or a key of "0", count as no
// property.
bool BaguaTipsUI::propLine(const std::string& prop, std::string& line, int& grade) {
    std::vector<std::string> parts;
    strsplit(prop, '|', parts);
    if (parts.size() < 2 || parts[0] == "0") return false;
    const std::string key = BaguaMgr::getPropKey2(to_int(parts[0]) - 1);
    if (key.empty()) return false;
    line = PropData::getPropName(key) + "+" + parts[1];
    grade = parts.size() >= 3 ? to_int(parts[2]) : 1;
    return true;
}

// Sets text and colour but never the visibility: an empty or unknown property blanks the text, and
// the caller decides what is shown. The grade is clamped before the colour is looked up, so a
// grade of 7 is coloured as 5.
bool BaguaTipsUI::showProp(eng::ui::Text* text, const std::string& prop) {
    if (!text) return false;
    std::string line;
    int grade = 1;
    if (!propLine(prop, line, grade)) {
        text->setString("");
        return false;
    }
    text->setString(line);
    text->setTextColor(Item::getColor4B(std::clamp(grade, 1, 5)));
    return true;
}

// ---- Opening ------------------------------------------------------------------

BaseTipsUI* BaguaTipsUI::open(Slot* slot, bool fromBag, SlotCallback callback, bool slideIn,
                              bool embedded, BasePanel* owner, bool withActions) {
    TipsUILayer* layer = GameContext::getTipsUILayer();
    if (!BaguaMgr::isValidPieceSlot(slot) || !layer) return nullptr;
    layer->removeAllChildren();
    const eng::Vec2 origin = VisibleRect::getVisibleRect().origin;
    BaguaTipsUI* main = nullptr;
    if (!fromBag) {
        main = create(slot, FORM_WORN, std::move(callback), slideIn, embedded, owner, withActions);
        if (!main) return nullptr;
        main->setPosition(origin);
    } else {
        BaguaMgr* mgr = BaguaMgr::instance();
        Slot* worn = mgr->getMatchSlot(BaguaMgr::getPiecePos(slot->getItem()->getId()));
        // The comparison needs a worn piece at the same position. Both halves need the callback,
        // so it is copied here, whereas the single forms move it.
        if (withActions && !embedded && BaguaMgr::isValidPieceSlot(worn)) {
            BaguaTipsUI* left =
                create(worn, FORM_COMPARE, callback, slideIn, embedded, owner, true);
            main = create(slot, FORM_BAG, callback, slideIn, false, owner, true);
            if (!left || !main) return nullptr;
            // The worn half remembers the bag piece, because its re-roll button hands both slots
            // to the next panel in handOn.
            left->other_ = slot;
            // A tap beside the two halves closes both and refreshes the owner.
            auto* catcher = eng::ui::Widget::create();
            catcher->setName("BaguaTipsCatcher");
            catcher->setContentSize(VisibleRect::getLayerSize());
            catcher->setAnchorPoint({0.5f, 0.5f});
            catcher->setPosition(VisibleRect::center());
            catcher->setTouchEnabled(true);
            eng::RefPtr<BaguaTipsUI> half(left);
            catcher->addTouchEventListener([half](eng::Ref*, eng::ui::TouchKind kind) {
                if (kind == eng::ui::TouchKind::Ended) half->closeSelf();
            });
            layer->addChild(catcher);
            layer->addChild(left, Z_MAIN, TAG_COMPARE);
            // The halves take no touch themselves, which leaves a tap beside their buttons to the
            // catcher. They start 530 off the origin on opposite sides and slide in to 145.
            left->setTouchEnabled(false);
            main->setTouchEnabled(false);
            main->setPosition(origin + eng::Vec2(COMPARE_FROM, 0));
            left->setPosition(origin + eng::Vec2(-COMPARE_FROM, 0));
            main->runAction(eng::MoveTo::create(SLIDE_TIME, origin + eng::Vec2(COMPARE_TO, 0)));
            left->runAction(eng::MoveTo::create(SLIDE_TIME, origin + eng::Vec2(-COMPARE_TO, 0)));
        } else {
            main =
                create(slot, FORM_BAG, std::move(callback), slideIn, embedded, owner, withActions);
            if (!main) return nullptr;
            main->setPosition(origin);
        }
    }
    layer->addChild(main, Z_MAIN, TAG_MAIN);
    return main;
}

BaguaTipsUI* BaguaTipsUI::create(Slot* slot, int form, SlotCallback callback, bool slideIn,
                                 bool embedded, BasePanel* owner, bool withActions) {
    auto* tips = new (std::nothrow) BaguaTipsUI();
    if (!tips) return nullptr;
    if (!tips->initForm(slot, form, std::move(callback), slideIn, embedded, owner, withActions)) {
        // The pop-up is not autoreleased yet at this point, so a failed one is deleted by hand.
        delete tips;
        return nullptr;
    }
    tips->autorelease();
    return tips;
}

bool BaguaTipsUI::initForm(Slot* slot, int form, SlotCallback callback, bool slideIn, bool embedded,
                           BasePanel* owner, bool withActions) {
    // form_ has to be valid and stored before initTips, since layoutName() and the group lookup
    // index their tables with it when the interface is built.
    if (form < FORM_BAG || form > FORM_WORN) return false;
    form_ = form;
    owner_ = owner;
    return initTips(slot, withActions, std::move(callback), slideIn, embedded);
}

const char* BaguaTipsUI::layoutName() const {
    return kLayouts[form_];
}

eng::ui::Widget* BaguaTipsUI::widget(const std::string& name) const {
    return layout::find<eng::ui::Widget>(root_, layoutName(), name);
}

eng::ui::Text* BaguaTipsUI::text(const std::string& name) const {
    return layout::find<eng::ui::Text>(root_, layoutName(), name);
}

bool BaguaTipsUI::initUI() {
    setName("BaguaTipsUI");
    setContentSize(VisibleRect::getVisibleRect().size);
    eng::ui::Widget* root = zccs::getCCSUICfg(layoutName());
    if (!root) {
        ENG_LOGW(kTag, "piece %d: the tips layout %s cannot be built", itemId_, layoutName());
        return false;
    }
    root_ = root;
    group_ = layout::find<eng::ui::Widget>(root_, layoutName(), kGroups[form_]);
    bindButtons(false);
    root_->setTouchEnabled(false);
    if (group_) group_->setTouchEnabled(false);
    initPropUI();
    root_->setVisible(true);
    root_->setTag(TAG_ROOT);
    addChild(root_, 1, TAG_ROOT);
    if (animatedClose_) {
        const eng::Vec2 home = root_->position();
        root_->setPosition(home.x, home.y + kSlideIn);
        root_->runAction(eng::MoveTo::create(SLIDE_TIME, home));
    }
    return true;
}

// Puts another piece into the pop-up; a slot without a piece is refused before anything changes.
// ready_ is set again because an embedded pop-up that has sold its piece stays on screen with
// ready_ false, and its buttons would ignore taps for the new piece.
bool BaguaTipsUI::updateData(Slot* slot) {
    if (!BaguaMgr::isValidPieceSlot(slot)) return false;
    if (!BaseTipsUI::updateData(slot)) return false;
    ready_ = true;
    bindButtons(true);
    initPropUI();
    return true;
}

void BaguaTipsUI::bindButtons(bool updating) {
    // Takes the old listener off before adding one, so a hidden button is left without an action.
    // A button the layout lacks comes back null.
    auto bind = [this](const char* name, bool shown, void (BaguaTipsUI::*action)()) {
        eng::ui::Widget* b = widget(name);
        if (!b) return b;
        b->setVisible(shown);
        b->addClickEventListener(nullptr);
        if (shown && action)
            b->addClickEventListener([this, action](eng::Ref*) { (this->*action)(); });
        return b;
    };
    switch (form_) {
        case FORM_BAG: {
            eng::ui::Widget* sellButton = bind("BtnSell", ownItem_, &BaguaTipsUI::sell);
            eng::ui::Widget* equipButton =
                bind("BtnEquip", ownItem_ && !embedded_, &BaguaTipsUI::place);
            // The sell button's own x is kept once, before the first shift; taken again later it
            // would include the shift. For embedded tips a home of 200 gives 140 on opening, and
            // after an update with the wear button at 120 the sell button moves to 164.
            if (sellButton && !sellHomeKnown_) {
                sellHomeX_ = sellButton->positionX();
                sellHomeKnown_ = true;
            }
            if (sellButton && ownItem_ && embedded_) {
                const float x = updating && equipButton
                                    ? equipButton->positionX() + kEmbeddedSellBesideEquip
                                    : sellHomeX_ + kEmbeddedSellShift;
                sellButton->setPositionX(x);
            }
            break;
        }
        case FORM_COMPARE:
            bind("BtnXiLian", true, &BaguaTipsUI::fresh);
            bind("BtnZhuanYi", false, nullptr);
            break;
        case FORM_WORN:
            bind("BtnXieXia", true, &BaguaTipsUI::remove);
            break;
    }
}

// ---- The property view ---------------------------------------------------------

void BaguaTipsUI::initPropUI() {
    const BaguaItem* piece = pieceOf(slot_.get());
    if (!piece) return;
    const eng::ValueMap& row = Item::getData(piece->getId());
    const int colour = item_row::intOf(row, "color");
    const eng::Color4B colourOfRow = Item::getColor4B(std::clamp(colour, 1, 5));
    if (eng::ui::Widget* placed = widget("TxtPlaced")) placed->setVisible(form_ != FORM_BAG);
    if (eng::ui::Text* t = text("TxtBaGuaName")) {
        t->setString(item_row::textOf(row, "name"));
        t->setTextColor(colourOfRow);
    }
    if (eng::ui::Text* t = text("TxtPowerNum")) {
        // A first property that is empty marks a piece not rolled yet, which has no score to
        // calculate.
        t->setString(piece->getProp(1).empty()
                         ? languageText(kTextNoScore)
                         : std::to_string(BaguaMgr::getPieceProp(slot_.get()).calculate()));
    }
    if (eng::ui::Text* t = text("TxtPowerNum_0")) {
        std::vector<std::string> base;
        strsplit(item_row::textOf(row, "baseProp"), '|', base);
        const std::string key = base.size() >= 2 ? BaguaMgr::getPropKey2(to_int(base[0]) - 1) : "";
        t->setString(key.empty() ? "" : PropData::getPropName(key) + "+" + base[1]);
    }

    std::array<eng::ui::Text*, kLines> lines{};
    for (int i = 0; i < kLines; ++i) {
        lines[static_cast<size_t>(i)] = text("TxtProp_" + std::to_string(i));
        if (lines[static_cast<size_t>(i)]) lines[static_cast<size_t>(i)]->setVisible(false);
    }
    int y = 30;
    auto put = [&y](eng::ui::Widget* w) {
        w->setPositionY(static_cast<float>(y));
        w->setVisible(true);
        y = static_cast<int>(static_cast<float>(y) + w->contentSize().height + 5);
    };
    for (int i = 0; i < kLines; ++i) {
        eng::ui::Text* line = lines[static_cast<size_t>(i)];
        const std::string prop = piece->getProp(i + 1);
        if (prop.empty()) {
            // An empty fourth property ends the list, so a piece not rolled yet shows three
            // placeholders. With a fourth present, an empty fifth or sixth gets a placeholder as
            // well.
            if (i == 3) break;
            if (!line) continue;
            line->setTextColor(kWhite);
            line->setString(
                i == 0 ? languageText(kTextFirstLine, {{"color", Item::getColorName(colour)}})
                       : languageText(kTextOtherLine));
            put(line);
            continue;
        }
        if (!line || !showProp(line, prop)) continue;
        put(line);
    }

    // The suit of the piece's board, for worn pieces of the two suit colours.
    const char* suitNames[] = {"ImgCut3",      "TxtSuit",      "TxtSuitNum",
                               "TxtSuit0",     "TxtSuitProp0", "TxtSuit1",
                               "TxtSuitProp1", "TxtSuit2",     "TxtSuitProp2"};
    for (const char* name : suitNames) {
        // Form 1 has no suit block; its layout need not carry one.
        eng::ui::Widget* w =
            form_ == FORM_BAG ? eng::ui::findByName<eng::ui::Widget>(root_, name) : widget(name);
        if (w) w->setVisible(false);
    }
    if (form_ != FORM_BAG && (colour == 4 || colour == 5)) {
        const int type = item_row::intOf(row, "type");
        const int count = BaguaMgr::instance()->countSuitPiece(type - 1, colour);
        // Suit rows are keyed by type and colour: type 2 gives 2001 for colour 4 and 2002 for
        // colour 5. countSuitPiece takes the type counted from 0, hence type - 1.
        const eng::ValueMap& suit = TemplateReader::getInstance()->getTemplateById(
            BaguaMgr::SUIT_TABLE, std::to_string(type * 1000 + colour - 3));
        if (eng::ui::Widget* cut = widget("ImgCut3")) {
            cut->setPositionY(static_cast<float>(y));
            cut->setVisible(true);
            y = static_cast<int>(static_cast<float>(y) + cut->contentSize().height + 25);
        }
        eng::ui::Text* name = text("TxtSuit");
        eng::ui::Text* num = text("TxtSuitNum");
        // The name is placed without moving y, so the count lands on the same row; put(num) then
        // moves on for both. Title and bonus below are paired the same way.
        if (name) {
            name->setString(item_row::textOf(suit, "name"));
            name->setTextColor(colourOfRow);
            name->setPositionY(static_cast<float>(y));
            name->setVisible(true);
        }
        if (num) {
            num->setString("(" + std::to_string(count) + "/8)");
            num->setTextColor(colourOfRow);
            put(num);
        }
        for (int j = 0; j < 3; ++j) {
            eng::ui::Text* title = text("TxtSuit" + std::to_string(j));
            eng::ui::Text* prop = text("TxtSuitProp" + std::to_string(j));
            std::vector<std::string> kv;
            strsplit(item_row::textOf(suit, ("suit" + std::to_string(j + 1)).c_str()), '|', kv);
            const std::string key = kv.size() >= 2 ? BaguaMgr::getPropKey2(to_int(kv[0]) - 1) : "";
            // With 5 pieces worn the first two bonuses, which need 3 and 5, take the piece's
            // colour; the third needs 8 and keeps the colour it had.
            const bool earned = count >= kSuitNeeds[j];
            if (title) {
                title->setPositionY(static_cast<float>(y));
                title->setVisible(true);
                if (earned) title->setTextColor(colourOfRow);
            }
            if (prop) {
                prop->setString(key.empty() ? "" : PropData::getPropName(key) + "+" + kv[1]);
                if (earned) prop->setTextColor(colourOfRow);
                put(prop);
            }
        }
    }

    auto* view = layout::find<eng::ui::ScrollPane>(root_, layoutName(), "GrpMiddle");
    if (!view) return;
    const eng::Size viewSize = view->contentSize();
    // The container is at least as high as the view, so short content starts at its top. Its y
    // grows upwards, so each visible child is mirrored: with an inner height of 420 a line at 30
    // ends at 390. This must come after the last put, when y holds the full height.
    const float inner = std::max(static_cast<float>(y), viewSize.height);
    view->setInnerContainerSize(eng::Size(viewSize.width, inner));
    for (eng::Node* child : view->innerContainer()->children())
        if (child->isVisible()) child->setPositionY(inner - child->positionY());
    view->jumpToTop();
}

// ---- Actions --------------------------------------------------------------------

void BaguaTipsUI::place() {
    if (!ready_ || closed_) return;
    Audio::playEffect("BtnClick");
    // keep holds the tips to the end of the method even if placePiece or close lets go of them.
    // ready_ is cleared only after success, so a refused wear can be tried again.
    eng::RefPtr<BaguaTipsUI> keep(this);
    // A refused wear (another board) keeps the tips open; the board says why.
    if (!BaguaMgr::instance()->placePiece(slot_.get())) return;
    ready_ = false;
    close(false);
}

void BaguaTipsUI::remove() {
    if (!ready_ || closed_) return;
    Audio::playEffect("BtnClick");
    eng::RefPtr<BaguaTipsUI> keep(this);
    if (!BaguaMgr::instance()->removePiece(slot_.get())) return;
    ready_ = false;
    close(false);
}

void BaguaTipsUI::sell() {
    if (!ready_ || closed_) return;
    Audio::playEffect("BtnClick");
    ready_ = false;
    if (colourOfPiece(slot_.get()) < kSellAskFrom) {
        sellNow();
        return;
    }
    // The question leaves the tips usable, so a declined sale changes nothing. The alert's
    // callback holds a reference, which keeps the tips valid until it is answered.
    ready_ = true;
    eng::RefPtr<BaguaTipsUI> keep(this);
    ActionCaster::instance()->showAlert(
        nullptr, languageText(kTextSellGold), [keep] { keep->sellNow(); }, nullptr);
}

void BaguaTipsUI::sellNow() {
    // The tips may have been closed while the question was up. Setting ready_ again covers the
    // direct path, where sell() had cleared it: a refused sale then leaves the buttons working.
    if (closed_) return;
    ready_ = true;
    eng::RefPtr<BaguaTipsUI> keep(this);
    // The price is read while the slot still holds the piece.
    const int price = BaguaMgr::calPrice(slot_.get());
    if (!BaguaMgr::instance()->sellPiece(slot_.get())) return;
    Audio::playEffect("chushouchenggong");
    ActionCaster::instance()->castPrompt(languageText(kTextSold, {{"num", std::to_string(price)}}),
                                         nullptr, false, false);
    eng::Engine::get().eventHub().dispatchCustom("Update_Money");
    // Embedded tips stay for their owner to replace; they act no more.
    ready_ = false;
    close(false);
}

void BaguaTipsUI::fresh() {
    handOn(PANEL_FRESH);
}

void BaguaTipsUI::trans() {
    handOn(PANEL_TRANS);
}

void BaguaTipsUI::handOn(int panelId) {
    if (!ready_ || closed_) return;
    Audio::playEffect("BtnClick");
    ready_ = false;
    eng::RefPtr<BaguaTipsUI> keep(this);
    BasePanel* panel = GameContext::openPanel(panelId, "", -1, nullptr, true);
    if (panelId == PANEL_FRESH) {
        // A panel that did not open, or is of another class, makes the cast null and setPiece is
        // skipped; the tips close all the same. The slots are handed over before close, the shown
        // piece first and the compared one second.
        if (auto* screen = dynamic_cast<BaguaFreshPanel*>(panel))
            screen->setPiece(slot_.get(), other_.get(), owner_);
    } else if (auto* screen = dynamic_cast<BaguaTransPanel*>(panel)) {
        screen->setPiece(slot_.get(), other_.get(), owner_);
    }
    close(false);
}

void BaguaTipsUI::closeSelf() {
    if (!ready_ || closed_) return;
    Audio::playEffect("BtnClose");
    ready_ = false;
    close(false);
}

}  // namespace zib
