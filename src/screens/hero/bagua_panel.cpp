/*
 * Runs the board screen: init looks up the layout's widgets once, and from then on three update
 * methods redraw the board, the totals and the bag list from BaguaMgr. The panel keeps no copy of
 * the pieces, so code that changes the current board or a piece must change the manager first and
 * then call the updates. Every widget lookup may yield null, and each use checks for it. The sale
 * group is a small state machine around saleOpen_, with a cover that takes touches while it is
 * open. Leaving goes through backToMain, which closes an open sale first and otherwise slides out,
 * detaches the panel and flushes the save data.
 */
#include "screens/hero/bagua_panel.h"

#include <algorithm>

#include "app/audio.h"
#include "app/consts.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/prop_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/input/listeners.h"
#include "engine/sched/actions.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "gui/slot_list_view.h"
#include "gui/slot_ui.h"
#include "gui/tips_ui_layer.h"
#include "hero/achievement_manager.h"
#include "items/bagua_mgr.h"
#include "items/item.h"
#include "save/data_center.h"
#include "screens/hero/bagua_tips_ui.h"
#include "skeleton/skeleton_node.h"

namespace zib {

namespace {

constexpr const char* kTag = "panel";
// Indexed by the board number 0-5, so the order is that of the boards; updateBaguaView clamps the
// number before using it here.
constexpr const char* kSpirits[] = {"qinglong", "baihu", "zhuque", "xuanwu", "gouchen", "tengshe"};
// The order must match the values array in updatePropView, which fills these texts by index.
constexpr const char* kTotals[] = {"TxtAtkNum", "TxtdefNum", "TxtHPNum", "TxtCritNum", "TxtCapNum"};
// These captions only receive an outline, so their order carries no meaning.
constexpr const char* kLabels[] = {"TxtCrit", "TxtHP", "TxtAtk", "TxtCap", "Txtdef"};
constexpr int kTextSold = 210;
// The bag pieces' grid: at least 5 rows of 4, cells of 66, gaps 0 and 5.
constexpr int kListRows = 5;
constexpr int kListColumns = 4;
constexpr int kCellSize = 66;
constexpr int kListVGap = 5;
// The sale group slides this far; the root rises above the frame meanwhile.
constexpr float kSaleSlide = 480;
// Also times the closing slide of the right group and the wait before the panel leaves; the two
// must stay equal.
constexpr float kSaleTime = 0.3f;
constexpr int kRootZ = 2;
constexpr int kRootZSale = 11;
// Counted among the children of GrpCenter, not against the root's own order above.
constexpr int kCoverZ = 3;
constexpr float kCoverScale = 1.5f;
// The colour boxes' tags in the layout's other binding.
constexpr int kSellPanelTagBase = 76268;
// The closing slide of the right group.
constexpr float kCloseSlideX = 1000;
constexpr float kCloseFade = 0.5f;
const eng::Vec2 kPlaceFx{30, 30};
const eng::Vec2 kCompleteFx{110, 100};

// Builds the frame name of a position's picture. Positions count from 0 in code and from 1 in the
// names, and colour 0 is the picture of an empty position: position 2 with colour 4 gives
// "bagua/3_4.png".
std::string pictureOf(int pos, int colour) {
    return "bagua/" + std::to_string(pos + 1) + "_" + std::to_string(colour) + ".png";
}

}  // namespace

BaguaPanel::BaguaPanel() {
    panelId_ = kPanelId;
    closeMode_ = CLOSE_FADE;
    delayClick_ = 1.0f;
}

// The global pointer is cleared only while it still names this panel, so a newer panel that has
// registered itself is left alone.
BaguaPanel::~BaguaPanel() {
    if (GameContext::baguaPanel == this) GameContext::baguaPanel = nullptr;
    // The panel can go while the sale is open, with the cover's listener still registered. The
    // engine itself may already be gone at that point, hence current() with a null check where the
    // other methods use get().
    if (coverListener_)
        if (eng::Engine* engine = eng::Engine::current()) engine->eventHub().remove(coverListener_);
}

eng::ui::Text* BaguaPanel::text(eng::Node* in, const std::string& name) const {
    return layout::find<eng::ui::Text>(in, LAYOUT, name);
}

// A layout that cannot be built still counts as success: the panel exists but stays blank, with
// its widget pointers null. That is why the other methods test each widget, and why backToMain can
// leave without a right group.
bool BaguaPanel::init() {
    if (!BasePanel::init()) return false;
    setName(kName);
    GameContext::baguaPanel = this;
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW(kTag, "panel %d: %s cannot be built", kPanelId, LAYOUT);
        return true;
    }
    root_->setTouchEnabled(false);
    root_->setPositionX(VisibleRect::getLayerOrigin().x);
    addChild(root_, kRootZ);

    center_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
    leftGroup_ = layout::find<eng::ui::Widget>(center_, LAYOUT, "GrpLeftBaGua");
    rightGroup_ = layout::find<eng::ui::Widget>(center_, LAYOUT, "GrpRightBaGua");
    if (leftGroup_) leftGroup_->setVisible(true);
    if (rightGroup_) rightGroup_->setVisible(true);
    boardName_ = BasePanel::getUIText(root_, "TxtBaGuaName", true, 2);
    if (!boardName_) layout::missing(LAYOUT, "TxtBaGuaName");
    for (size_t i = 0; i < totals_.size(); ++i) {
        totals_[i] = text(leftGroup_, kTotals[i]);
        if (totals_[i]) totals_[i]->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    }
    for (const char* name : kLabels) txOutline(root_, name, 2);
    boardBack_ = layout::find<eng::ui::Image>(center_, LAYOUT, "ImgBaGuaBack");

    if (auto* left = layout::find<eng::ui::Widget>(leftGroup_, LAYOUT, "BtnLeft"))
        left->addClickEventListener([this](eng::Ref* sender) { selectBagua(sender, false); });
    if (auto* right = layout::find<eng::ui::Widget>(leftGroup_, LAYOUT, "BtnRight"))
        right->addClickEventListener([this](eng::Ref* sender) { selectBagua(sender, true); });
    eng::ui::Widget* slots = layout::find<eng::ui::Widget>(leftGroup_, LAYOUT, "GrpBaGuaSlot");
    // Runs one past the positions on purpose: entries 0-7 are the board's positions and entry 8 is
    // the centre, which shows the spirit of a complete board.
    for (int i = 0; i <= POSITIONS; ++i) {
        holders_[static_cast<size_t>(i)] =
            layout::find<eng::ui::Panel>(slots, LAYOUT, "GrpSlotBaGua" + std::to_string(i));
        images_[static_cast<size_t>(i)] =
            layout::find<eng::ui::Image>(slots, LAYOUT, "ImgBaGua" + std::to_string(i));
    }

    listTitle_ = BasePanel::getUIText(rightGroup_, "TxtTitle", true, 2);
    list_ = SlotListView::create(
        {}, layout::find<eng::ui::ScrollPane>(rightGroup_, LAYOUT, "RGrpBaGua"),
        [this](SlotUI* cell) { openBagTipsUI(cell); }, kListRows, kListColumns, kCellSize, 0,
        kListVGap, SLOT_UI_NORMAL);
    if (auto* sell = layout::find<eng::ui::Widget>(rightGroup_, LAYOUT, "BtnSell"))
        sell->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
            onTouchSellBtn(sender, static_cast<int>(kind));
        });

    sellGroup_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpSell");
    if (sellGroup_) {
        // Taken before any slide has moved the group; both slides are computed from this point, so
        // it must not be read again in mid-movement.
        sellHome_ = sellGroup_->position();
        for (int i = 0; i < 4; ++i) {
            boxes_[static_cast<size_t>(i)] = layout::find<eng::ui::CheckBox>(
                sellGroup_, LAYOUT, "CheckProp" + std::to_string(i));
            if (auto* picture = layout::find<eng::ui::Widget>(sellGroup_, LAYOUT,
                                                              "ImgProp" + std::to_string(i))) {
                picture->setTouchEnabled(true);
                // A tap on the colour's picture flips the box beside it. The index is captured by
                // value because the loop variable is gone by the time of the click.
                picture->addClickEventListener([this, i](eng::Ref*) {
                    if (eng::ui::CheckBox* box = boxes_[static_cast<size_t>(i)])
                        box->setSelected(!box->isSelected());
                });
            }
        }
        if (auto* sure = layout::find<eng::ui::Widget>(sellGroup_, LAYOUT, "BtnSell"))
            sure->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                onTouchSureBtn(sender, static_cast<int>(kind));
            });
        if (auto* cancel = layout::find<eng::ui::Widget>(sellGroup_, LAYOUT, "BtnQuXiao"))
            cancel->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                onTouchCancelBtn(sender, static_cast<int>(kind));
            });
        sellGroup_->setVisible(false);
    }

    updateBaguaView();
    updatePropView();
    updateBagView();
    initEvent();
    return true;
}

// Without a tips layer there is no comparison either, so the answer is false.
bool BaguaPanel::comparing() {
    TipsUILayer* layer = GameContext::tipsUILayer;
    return layer && layer->getChildByTag(BaseTipsUI::TAG_COMPARE);
}

void BaguaPanel::selectBagua(eng::Ref* sender, bool next) {
    if (comparing()) return;
    // A call from code can pass a null sender to change the board without the click sound.
    if (sender) Audio::playEffect("BtnClick");
    BaguaMgr* mgr = BaguaMgr::instance();
    // The index goes in unwrapped, -1 when stepping back from board 0, and setCurrentTitle has to
    // bring it into range. It must be set before the updates below, since they read the current
    // board from the manager.
    mgr->setCurrentTitle(mgr->getCurrentTitle() + (next ? 1 : -1));
    updateBaguaView();
    updatePropView();
    updateBagView();
}

// ---- Views --------------------------------------------------------------------

void BaguaPanel::updateBaguaView() {
    // Rebuilds all nine holders from nothing on each call, counting the worn pieces on the way;
    // the count then decides whether the centre shows the spirit. Safe to repeat: the landing
    // flash and the completion sound depend on the last placed position, which is reset at the
    // end.
    BaguaMgr* mgr = BaguaMgr::instance();
    // Used as an index into kSpirits, so it is held to 0-5 whatever the manager returns.
    const int board = std::clamp(mgr->getCurrentTitle(), 0, BaguaMgr::TITLES - 1);
    // Read once up front because it is reset further down; -1 means nothing was just worn.
    const int justPlaced = mgr->getLastPlacedPos();
    int worn = 0;
    for (int i = 0; i <= POSITIONS; ++i) {
        eng::ui::Panel* holder = holders_[static_cast<size_t>(i)];
        if (holder) {
            holder->removeAllChildren();
            holder->setVisible(false);
        }
        // The centre's holder has been emptied and hidden like the others, but it has no slot; it
        // comes back below only for a full board.
        if (i == POSITIONS) break;
        eng::ui::Image* picture = images_[static_cast<size_t>(i)];
        BaguaSlot* slot = mgr->getMatchSlot(i);
        // An empty position shows its colour 0 picture, and its holder stays hidden from the
        // clearing above.
        if (!slot || !slot->getItem()) {
            if (picture) picture->loadTexture(pictureOf(i, 0), eng::ui::ResType::Frame);
            continue;
        }
        ++worn;
        if (holder) {
            if (BaguaSlotUI* cell = BaguaSlotUI::create(
                    slot, [this](SlotUI* c) { openBaguaTipsUI(c); }, 0, true)) {
                cell->resetView(0);
                cell->setAnchorPoint({0.5f, 0.5f});
                const eng::Size& room = holder->contentSize();
                cell->setPosition(room.width / 2, room.height / 2);
                holder->addChild(cell, 1, 1);
            }
            holder->removeBackGroundImage();
            holder->setVisible(true);
        }
        if (!picture) continue;
        // Held to 1-5 so that a worn piece never gets the colour 0 picture of an empty position; a
        // colour of 7 would show as 5.
        picture->loadTexture(pictureOf(i, std::clamp(slot->getItem()->getColor(), 1, 5)),
                             eng::ui::ResType::Frame);
        if (i != justPlaced) continue;
        // The piece just worn into an empty position lands with a flash under
        // and over it.
        for (int layer = 0; layer < 2; ++layer) {
            skel::SkeletonNode* fx =
                ResourceManager::instance().makeSkeletonAnimation("bagua_fx", 0);
            if (!fx) {
                ENG_LOGW(kTag, "no skeleton bagua_fx: the worn piece lands without it");
                // Both layers use the same skeleton, so the second is not tried. Only the inner
                // loop ends; the remaining positions are still drawn.
                break;
            }
            fx->setPosition(kPlaceFx);
            // The lower flash goes in at 0. The upper one goes above the picture's children,
            // counted after the lower was added: with no other children that is 1 + 1 = 2.
            const int z = layer == 0 ? 0 : static_cast<int>(picture->children().size()) + 1;
            picture->addChild(fx, z);
            fx->setAnimation(0, layer == 0 ? "down" : "up", false);
            // The flash plays once and then removes itself. Removal goes through an action, not a
            // direct call, so the node is not released inside its own callback.
            fx->setCompleteListener([fx](int, int) { fx->runAction(eng::RemoveSelf::create()); });
        }
    }

    eng::ui::Image* centre = images_[POSITIONS];
    // Found by tag, so a refresh of a board that is already complete keeps the running effect and
    // does not stack another one.
    eng::Node* effect = centre ? centre->getChildByTag(TAG_COMPLETE_FX) : nullptr;
    if (worn < POSITIONS) {
        if (effect) effect->removeFromParent();
    } else {
        if (eng::ui::Panel* holder = holders_[POSITIONS]) {
            // Board 2 with all eight pieces gives "bagua/zhuque_8.png".
            holder->setBackGroundImage("bagua/" + std::string(kSpirits[board]) + "_8.png",
                                       eng::ui::ResType::Frame);
            holder->setVisible(true);
        }
        // Reported on every redraw of a complete board, not just on the first, with boards
        // numbered 1-6.
        AchievementManager::instance().update(ACHIEVE_BOARD, board + 1);
        if (centre && !effect) {
            if (skel::SkeletonNode* fx =
                    ResourceManager::instance().makeSkeletonAnimation("jihuo_FX", 0)) {
                fx->setPosition(kCompleteFx);
                centre->addChild(fx, 0, TAG_COMPLETE_FX);
                fx->setAnimation(0, "play", true);
            } else {
                ENG_LOGW(kTag, "no skeleton jihuo_FX: the complete board shows without it");
            }
        }
        // Sounds only when the piece just worn completes the board, not when the player merely
        // browses to a complete one.
        if (justPlaced != -1) Audio::playEffect("baguajihuo");
    }
    // Without this the next redraw would play the landing flash again.
    if (justPlaced != -1) mgr->resetLastPlacedPos();
    if (boardBack_)
        boardBack_->loadTexture("bagua/back" + std::to_string(board + 1) + ".png",
                                eng::ui::ResType::Frame);
}

void BaguaPanel::updatePropView() {
    BaguaMgr* mgr = BaguaMgr::instance();
    if (boardName_) boardName_->setString(mgr->getTitle());
    if (listTitle_) listTitle_->setString(mgr->getTitle());
    const PropData sum = mgr->getSuitProp(mgr->getCurrentTitle());
    // Same order as kTotals; the fifth value is the board's score, which is not part of the summed
    // properties.
    const int values[] = {sum.atk, sum.def, sum.maxHp, sum.crtRate, mgr->calSuitGs()};
    // A negative value shows as "+0".
    for (size_t i = 0; i < totals_.size(); ++i)
        if (totals_[i]) totals_[i]->setString("+" + std::to_string(std::max(values[i], 0)));
}

void BaguaPanel::updateBagView() {
    if (!list_) return;
    std::vector<Slot*> pieces;
    BaguaMgr::instance()->getBagPiece(pieces);
    list_->updateList(pieces, false, false, false);
}

// ---- Tips ---------------------------------------------------------------------

void BaguaPanel::openTips(SlotUI* cell, bool fromBag) {
    // A null cell ends up as a null slot, which leaves the decision to the check below. Both the
    // board's cells and the bag's come through here and differ only in fromBag.
    Slot* slot = cell ? cell->slot() : nullptr;
    if (!BaguaMgr::isValidPieceSlot(slot)) return;
    BaguaTipsUI::open(
        slot, fromBag, [this](Slot* s) { closeTipsUI(s); }, false, false, this, true);
}

void BaguaPanel::openBaguaTipsUI(SlotUI* cell) {
    openTips(cell, false);
}

void BaguaPanel::openBagTipsUI(SlotUI* cell) {
    openTips(cell, true);
}

void BaguaPanel::closeTipsUI(Slot* slot) {
    // A null slot means the tips closed without a change, so nothing is redrawn.
    if (!slot) return;
    updateBaguaView();
    updatePropView();
    updateBagView();
}

void BaguaPanel::refreshUI() {
    updateBaguaView();
    updatePropView();
    updateBagView();
    updateMoney();
}

// ---- The one-key sale ------------------------------------------------------------

void BaguaPanel::onTouchSellBtn(eng::Ref* /*sender*/, int type) {
    // The saleOpen_ test keeps a second press from adding another cover and listener.
    if (comparing() || !GameContext::isTouchEventEnd(type) || !sellGroup_ || saleOpen_) return;
    Audio::playEffect("BtnClick");
    saleOpen_ = true;
    const eng::Size& size = VisibleRect::getLayerSize();
    cover_ = eng::ColorLayer::create(Consts::PANEL_BACK_WHITE, size.width, size.height);
    if (cover_ && center_) {
        // Enlarged to 1.5 times the layer's size so that the edges are covered as well.
        cover_->setScale(kCoverScale);
        center_->addChild(cover_, kCoverZ);
        auto* listener = eng::TouchListener::create();
        listener->setSwallowTouches(true);
        // Claiming each touch, together with swallowing, keeps it from what lies under the cover.
        listener->onBegan = [](eng::Touch*, eng::Event*) { return true; };
        // The listener is kept only when it was really registered, so a non-null coverListener_
        // means there is something to remove.
        if (eng::Engine::get().eventHub().addWithNodePriority(listener, cover_, cover_))
            coverListener_ = listener;
    }
    // A closing slide may still be running; its later steps would hide the group just opened.
    sellGroup_->stopAllActions();
    sellGroup_->setVisible(true);
    // Starts 480 above its home and slides down to it in 0.3 seconds.
    sellGroup_->setPosition(sellHome_.x, sellHome_.y + kSaleSlide);
    sellGroup_->runAction(eng::MoveTo::create(kSaleTime, sellHome_));
    // The previous sale or cancel left the group disabled.
    sellGroup_->setEnabled(true);
    sellGroup_->setTouchEnabled(true);
    if (root_) root_->setLocalZOrder(kRootZSale);
}

void BaguaPanel::untickBoxes() {
    for (eng::ui::CheckBox* box : boxes_)
        if (box) box->setSelected(false);
}

// Takes away only the touch block, at once. The cover itself stays visible until closeSaleGroup's
// first callback removes it. A second call does nothing.
void BaguaPanel::removeCover() {
    if (coverListener_) {
        eng::Engine::get().eventHub().remove(coverListener_);
        coverListener_ = nullptr;
    }
}

// Runs in steps: slide up for 0.3 seconds, wait for hold, hide the group and drop the cover, then
// 0.1 later put the hidden group back home and lower the root. With a hold of 0.31 the group
// disappears at about 0.61 seconds and is home at about 0.71. Callers remove the listener and
// clear saleOpen_ themselves beforehand.
void BaguaPanel::closeSaleGroup(float hold) {
    if (!sellGroup_) return;
    const eng::Vec2 home = sellHome_;
    eng::ui::Widget* group = sellGroup_;
    sellGroup_->runAction(eng::Sequence::create(
        eng::MoveTo::create(kSaleTime, eng::Vec2(home.x, home.y + kSaleSlide)),
        eng::DelayTime::create(hold), eng::CallFunc::create([this, group] {
            group->setVisible(false);
            if (cover_) {
                cover_->removeFromParent();
                cover_ = nullptr;
            }
        }),
        eng::DelayTime::create(0.1f), eng::CallFunc::create([this, group, home] {
            // Moved only after it has been hidden, so the jump back home is not seen.
            group->setPosition(home);
            if (root_) root_->setLocalZOrder(kRootZ);
        })));
}

void BaguaPanel::onTouchSureBtn(eng::Ref* /*sender*/, int type) {
    if (!GameContext::isTouchEventEnd(type) || !saleOpen_) return;
    Audio::playEffect("BtnClick");
    // The touch block and the flag go before the sale, so a repeated release on the button finds
    // saleOpen_ false and cannot sell twice.
    removeCover();
    saleOpen_ = false;
    // A box missing from the layout counts as not ticked.
    auto ticked = [this](int i) {
        eng::ui::CheckBox* box = boxes_[static_cast<size_t>(i)];
        return box && box->isSelected();
    };
    BaguaMgr* mgr = BaguaMgr::instance();
    // The ticks are read here as arguments, so they may be cleared only afterwards.
    if (mgr->oneKeySellBagItem(ticked(0), ticked(1), ticked(2), ticked(3))) {
        ActionCaster::instance()->castPrompt(
            languageText(kTextSold, {{"num", std::to_string(mgr->getSaleTotal())}}), nullptr, false,
            false);
        updateBagView();
        untickBoxes();
        if (sellGroup_) {
            sellGroup_->setEnabled(false);
            sellGroup_->setTouchEnabled(false);
        }
        // Lets whoever listens for this event redraw the money after the sale.
        eng::Engine::get().eventHub().dispatchCustom("Update_Money");
        if (root_) root_->setLocalZOrder(kRootZ);
    }
    closeSaleGroup(0.31f);
    Audio::playEffect("chushouchenggong");
}

// Same closing steps as a sale, but nothing is sold; the ticks are cleared so that the next
// opening starts with none.
void BaguaPanel::onTouchCancelBtn(eng::Ref* /*sender*/, int type) {
    if (!GameContext::isTouchEventEnd(type) || !saleOpen_) return;
    Audio::playEffect("BtnClose");
    removeCover();
    saleOpen_ = false;
    untickBoxes();
    if (sellGroup_) {
        sellGroup_->setEnabled(false);
        sellGroup_->setTouchEnabled(false);
    }
    closeSaleGroup(0.31f);
}

void BaguaPanel::onTouchSellPanel(eng::Ref* sender, int type) {
    if (!GameContext::isTouchEventEnd(type)) return;
    Audio::playEffect("BtnClick");
    auto* node = dynamic_cast<eng::Node*>(sender);
    // The box's index comes from the sender's tag: 76270 gives 2. A sender that is not a node
    // gives -1 and is dropped by the range check.
    const int i = node ? node->tag() - kSellPanelTagBase : -1;
    if (i < 0 || i >= static_cast<int>(boxes_.size())) return;
    if (eng::ui::CheckBox* box = boxes_[static_cast<size_t>(i)])
        box->setSelected(!box->isSelected());
}

void BaguaPanel::backToMain() {
    // With the sale open, going back closes only the sale; it takes another call to leave the
    // screen.
    if (saleOpen_) {
        removeCover();
        saleOpen_ = false;
        untickBoxes();
        if (sellGroup_) {
            sellGroup_->setEnabled(false);
            sellGroup_->setTouchEnabled(false);
        }
        if (root_) root_->setLocalZOrder(kRootZ);
        closeSaleGroup(0.3f);
        return;
    }
    // A second call during the 0.3 second slide would otherwise schedule the leaving twice.
    if (closing_) return;
    closing_ = true;
    auto leave = [this] {
        // Removal from the parent may drop the last reference; this one keeps the panel alive
        // until the lambda has finished.
        eng::RefPtr<BaguaPanel> keep(this);
        // The black layer must be hung on the parent before the panel is removed, since parent()
        // is lost afterwards. Being the parent's child it outlives the panel, fades out over half
        // a second and removes itself.
        if (eng::Node* holder = parent()) {
            if (auto* black = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255))) {
                holder->addChild(black);
                black->setScale(kCoverScale);
                black->runAction(eng::Sequence::create(eng::FadeOut::create(kCloseFade),
                                                       eng::RemoveSelf::create()));
            }
        }
        removeFromParent();
        // What was worn, taken off or sold here is committed as every framed
        // screen's close does.
        DataCenter::instance()->flush(false);
    };
    // There is nothing to slide, so the panel leaves at once.
    if (!rightGroup_) {
        leave();
        return;
    }
    rightGroup_->runAction(
        eng::MoveTo::create(kSaleTime, eng::Vec2(kCloseSlideX, rightGroup_->positionY())));
    // The wait runs on the panel itself and matches the slide, so leaving comes when the group has
    // reached its end.
    runAction(
        eng::Sequence::create(eng::DelayTime::create(kSaleTime), eng::CallFunc::create(leave)));
}

// ---- The guide --------------------------------------------------------------------

void BaguaPanel::guideSort(int itemId) {
    if (!list_) return;
    std::vector<Slot*> pieces;
    BaguaMgr::instance()->getBagPiece(pieces);
    auto it = std::find_if(pieces.begin(), pieces.end(), [itemId](Slot* s) {
        return s && s->getItem() && s->getItem()->getId() == itemId;
    });
    // Brings the found piece to the front and keeps the order of the rest: a, b, X, c becomes X,
    // a, b, c. When the item is not in the bag the order stays as it was, but the list is still
    // rebuilt and locked.
    if (it != pieces.end()) std::rotate(pieces.begin(), it, it + 1);
    list_->updateList(pieces, false, false, true);
    list_->jumpToTop();
    // With dragging off, the player cannot scroll the guided piece out of its place.
    if (eng::ui::ScrollPane* view = list_->scrollView()) view->setTouchEnabled(false);
}

eng::Vec2 BaguaPanel::getGuideRectByItemId(int itemId) const {
    if (!list_) return {-1, -1};
    for (SlotUI* cell : list_->cells()) {
        Slot* slot = cell ? cell->slot() : nullptr;
        if (!slot || !slot->getItem() || slot->getItem()->getId() != itemId) continue;
        // A cell's position is relative to its parent, so it goes through the parent to world
        // space and from there into the current scene. Without a scene the world position is
        // returned.
        const eng::Vec2 world = cell->parent()
                                    ? cell->parent()->convertToWorldSpace(cell->position())
                                    : cell->position();
        eng::Node* scene = GameContext::curScene;
        return scene ? scene->convertToNodeSpace(world) : world;
    }
    return {-1, -1};
}

}  // namespace zib
