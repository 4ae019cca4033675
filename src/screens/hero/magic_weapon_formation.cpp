/*
 * Shows which weapons stand on the three formation positions and lets taps move them between there
 * and the list. The manager's placement is the source of truth: a tap changes it first, then walks
 * the figure, and the end of the walk calls updateSelectPanel, which redraws positions, totals and
 * list from the manager. Tags tie widgets to weapons: a cell's tag is its weapon id, and a
 * position's tag is the id it shows, or 0 when empty. The host's busy flag spans each walk and
 * blocks further taps until the refresh clears it. initSelectPanel has to run first, since the
 * later methods work on the widgets it finds.
 */
#include "screens/hero/magic_weapon_formation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/audio.h"
#include "app/consts.h"
#include "data/prop_data.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/node_actions.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/elves_sprite.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "magicweapon";
constexpr const char* kLayout = "SanCaiZhen.ExportJson";
// The child name by which figureOf finds a figure again. It has to match the name the host gives
// the figures it makes.
constexpr const char* kFigure = "icon";
constexpr int kTextAllTaken = 585;
constexpr float kMoveSeconds = 0.8f;
constexpr float kFigureScale = 0.3f;
constexpr int kFigureZ = 1;
constexpr int kPositionsZ = 10;

MagicWeaponManager* manager() {
    return MagicWeaponManager::instance();
}

std::string rowText(const eng::ValueMap& row, const std::string& key) {
    const eng::Value* v = row.find(key);
    return v ? v->asString() : std::string();
}

// A weapon colour the palette can show; a saved colour out of range is
// drawn as the nearest one.
int paletteColour(int colour) {
    return std::clamp(colour, 0, MagicWeapon::COLOR_COUNT - 1);
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size& size = node->contentSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

// Null when the holder is null, has no child of that name, or has one of another type. Callers
// read null as "no figure stands here".
ElvesSprite* figureOf(const eng::Node* holder) {
    return holder ? dynamic_cast<ElvesSprite*>(holder->getChildByName(kFigure)) : nullptr;
}

// Moves the figure under holder keeping it alive between the two parents;
// without cleanup, so what it runs goes on.
void reparent(ElvesSprite* figure, eng::Node* holder) {
    eng::RefPtr<ElvesSprite> keep(figure);
    figure->removeFromParent(false);
    holder->addChild(figure, kFigureZ, kFigure);
}

}  // namespace

MagicWeaponFormation::MagicWeaponFormation(MagicWeaponTabHost& host) : host_(host) {}

MagicWeaponFormation::~MagicWeaponFormation() {
    // The moves and taps call back into this tab: none may outlive it.
    for (auto& entry : figures_)
        for (const eng::RefPtr<ElvesSprite>& figure : entry.second) figure->stopAllActions();
    for (const eng::RefPtr<eng::ui::Widget>& position : positions_)
        if (position) position->addClickEventListener(nullptr);
    for (eng::ui::Widget* cell : cells_) cell->addClickEventListener(nullptr);
}

// ---- Building -----------------------------------------------------------------------

void MagicWeaponFormation::initSelectPanel(eng::ui::Widget* subPanel) {
    if (built_) return;
    // Set before the null check, so a first call without a sub-panel is final: later calls return
    // at once.
    built_ = true;
    if (!subPanel) {
        ENG_LOGW(kTag, "the formation tab has no sub-panel: nothing to show");
        return;
    }
    auto* info = layout::find<eng::ui::Widget>(subPanel, kLayout, "GrpInfo");
    for (int i = 0; i < MagicWeaponManager::POSITIONS; ++i) {
        auto* group =
            info ? layout::find<eng::ui::Widget>(info, kLayout, "GrpSkillInfo" + std::to_string(i))
                 : nullptr;
        for (int j = 0; j < SKILL_LINES; ++j)
            texts_[SKILL_LINES * i + j] =
                group ? layout::find<eng::ui::Text>(group, kLayout,
                                                    "TxtSkillInfo" + std::to_string(j))
                      : nullptr;
    }

    auto* props = layout::find<eng::ui::Widget>(subPanel, kLayout, "GrpProp");
    for (int k = 0; k < TOTALS; ++k) {
        auto* object =
            props ? layout::find<eng::ui::Widget>(props, kLayout, "PropObj" + std::to_string(k))
                  : nullptr;
        eng::ui::Text* total =
            object ? layout::find<eng::ui::Text>(object, kLayout, "TxtPropNum0") : nullptr;
        if (total) total->setTextColor(Consts::RGB[1]);
        texts_[TEXT_TOTAL + k] = total;
    }

    if (auto* formation = layout::find<eng::ui::Widget>(subPanel, kLayout, "GrpSanCaiZhen")) {
        formation->setLocalZOrder(kPositionsZ);
        for (int i = 0; i < MagicWeaponManager::POSITIONS; ++i) {
            auto* position =
                layout::find<eng::ui::Widget>(formation, kLayout, "GrpSpin" + std::to_string(i));
            positions_[i] = position;
            if (!position) continue;
            texts_[TEXT_NAME + i] = layout::find<eng::ui::Text>(position, kLayout, "TxtName");
            // 0 marks the position as free. selectListItem looks for this value, and
            // selectEquipItem ignores taps while it stands.
            position->setTag(0);
            position->setTouchEnabled(true);
            position->addClickEventListener(
                [this, position, i](eng::Ref*) { selectEquipItem(position, i); });
        }
    }

    list_ = layout::find<eng::ui::ScrollPane>(subPanel, kLayout, "GrpElvesList");
    if (eng::ui::Widget* cell =
            list_ ? layout::find<eng::ui::Widget>(list_, kLayout, "GrpElves") : nullptr) {
        // Cells are placed by their lower left corner in updateSelectPanel. The anchor is set
        // before the model is cloned, so the model is taken from a cell that already has it.
        cell->setAnchorPoint({0.0f, 0.0f});
        cellSize_ = cell->contentSize();
        cellModel_ = cell->clone();
        // Out of the list until an owned weapon needs it, so a hero without
        // weapons sees an empty list.
        cellTemplate_ = cell;
        cell->removeFromParent(false);
    }

    for (int id : ownedIds()) getSelectItemUI(id);
}

std::vector<int> MagicWeaponFormation::ownedIds() const {
    std::vector<int> owned;
    // A null result means the hero does not own the weapon; the template lists ids the hero may
    // lack.
    for (int id : host_.weaponIds())
        if (manager()->getMagicWeapon(id, nullptr, false)) owned.push_back(id);
    return owned;
}

eng::ui::Widget* MagicWeaponFormation::getSelectItemUI(int id) {
    // The tag is the key, so asking twice for one weapon gives the same cell and never a second
    // one.
    for (eng::ui::Widget* cell : cells_)
        if (cell->tag() == id) return cell;
    eng::ui::Widget* cell = nullptr;
    // The first weapon gets the layout's own cell and later ones get copies of the model. If the
    // layout had no cell, both sources are null and the warning below follows.
    if (cells_.empty())
        cell = cellTemplate_.get();
    else if (cellModel_)
        cell = cellModel_->clone();
    if (!cell) {
        ENG_LOGW(kTag, "the formation list has no cell to show weapon %d in", id);
        return nullptr;
    }
    cell->setTag(id);
    cell->setTouchEnabled(true);
    // The raw pointer stays good while the tap can fire: cells_ holds a reference to the cell, and
    // the destructor clears the listener.
    cell->addClickEventListener([this, cell](eng::Ref*) { selectListItem(cell); });
    if (!cell->parent() && list_) list_->addChild(cell);
    cells_.pushBack(cell);
    return cell;
}

// ---- Showing ------------------------------------------------------------------------

void MagicWeaponFormation::setText(int index, const std::string& text) {
    if (eng::ui::Text* widget = texts_[index]) widget->setString(text);
}

ElvesSprite* MagicWeaponFormation::figureIn(eng::ui::Widget* holder, const eng::ValueMap& row,
                                            int colour) {
    if (!holder) return nullptr;
    bool created = false;
    ElvesSprite* figure =
        host_.weaponFigure(holder, rowText(row, "avatar"), colour, kFigureScale, created);
    // Only a figure made by this call is recorded; one found in the holder was recorded when it
    // was made, so no figure is listed twice.
    if (figure && created) figures_[FIGURES].emplace_back(figure);
    return figure;
}

void MagicWeaponFormation::takeBackFigure(eng::ui::Widget* position) {
    ElvesSprite* figure = figureOf(position);
    if (!figure) return;
    // Ends a walk that is still under way, together with the callback at its end, which would
    // otherwise move the figure a second time.
    figure->stopAllActions();
    eng::ui::Widget* cell = nullptr;
    for (eng::ui::Widget* c : cells_)
        if (position->tag() != 0 && c->tag() == position->tag()) cell = c;
    // A cell holds at most one figure. If the weapon's cell already has one, or no cell matches
    // the tag, this figure is dropped instead.
    if (cell && !figureOf(cell)) {
        reparent(figure, cell);
        figure->setPosition(centreOf(cell));
    } else {
        figure->removeFromParent();
    }
}

void MagicWeaponFormation::updateSelectPanel() {
    // A refresh shows the settled state, so taps are allowed again. This is also what ends the
    // busy time of a finished walk.
    host_.setBusy(false);
    PropData total;
    std::set<int> placed;
    const std::map<int, int>& held = manager()->getPositions();
    for (int i = 0; i < MagicWeaponManager::POSITIONS; ++i) {
        eng::ui::Widget* position = positions_[i].get();
        auto at = held.find(i);
        // A position absent from the map and one stored with id 0 both count as empty.
        const int id = at == held.end() ? 0 : at->second;
        MagicWeapon* weapon = id != 0 ? manager()->getMagicWeapon(id, nullptr, false) : nullptr;
        if (id != 0 && !weapon)
            ENG_LOGW(kTag, "position %d holds weapon %d, which the hero does not own: shown empty",
                     i, id);
        if (!weapon) {
            if (position) {
                // Has to come before the tag is reset, because takeBackFigure finds the weapon's
                // cell by the id still in the tag.
                takeBackFigure(position);
                position->setTag(0);
            }
            setText(TEXT_NAME + i, "");
            for (int j = 0; j < SKILL_LINES; ++j) setText(SKILL_LINES * i + j, "");
            continue;
        }
        const eng::ValueMap& row = weapon->getData();
        const int colour = paletteColour(weapon->color);
        setText(TEXT_NAME + i, rowText(row, "name"));
        if (eng::ui::Text* name = texts_[TEXT_NAME + i]) name->setTextColor(Consts::RGB[colour]);
        std::vector<std::string> lines;
        // Colour 2 reads the column "skillDes2". A text "a|b" fills the first two lines and the
        // third is cleared, so nothing of an earlier weapon stays; parts beyond the third are not
        // shown.
        strsplit(rowText(row, "skillDes" + std::to_string(colour)), '|', lines);
        for (int j = 0; j < SKILL_LINES; ++j)
            setText(SKILL_LINES * i + j, j < static_cast<int>(lines.size()) ? lines[j] : "");
        figureIn(position, row, colour);
        if (position) position->setTag(id);
        placed.insert(id);
        total += weapon->getPropData(false);
    }
    // Total k shows the property with id k + 1, so the four widgets cover ids 1 to 4.
    for (int k = 0; k < TOTALS; ++k)
        setText(TEXT_TOTAL + k, "+" + std::to_string(total[PropData::PROP_KEY_WITH_ID.at(k + 1)]));

    if (!list_) return;
    const std::vector<int> owned = ownedIds();
    // Two cells share a row, and an odd last one takes a row of its own: 5 weapons give ceil(2.5)
    // = 3 rows.
    const float rows = std::ceil(static_cast<float>(owned.size()) * 0.5f);
    // Never lower than the list itself, so a short list still starts at the top edge. With cells
    // 100 high in a list 250 high, 3 rows give 300, while 1 row gives 250.
    const float inner =
        std::max(std::trunc(rows * cellSize_.height), std::trunc(list_->contentSize().height));
    list_->setInnerContainerSize(eng::Size(list_->contentSize().width, inner));
    for (size_t m = 0; m < owned.size(); ++m) {
        eng::ui::Widget* cell = getSelectItemUI(owned[m]);
        if (!cell) continue;
        const float row = std::ceil(static_cast<float>(m + 1) * 0.5f);
        // y counts upwards, so rows are measured down from the inner height. With 300 and cells
        // 100 high, m = 2 is in row ceil(1.5) = 2 and lies at x = 0, y = 100.
        cell->setPosition(static_cast<float>(m % 2) * cellSize_.width,
                          inner - row * cellSize_.height);
        // The cell of a placed weapon stays without a figure, which is how selectListItem knows to
        // ignore it.
        if (placed.count(owned[m])) continue;
        // Not null: ownedIds has just found this weapon through the same lookup.
        MagicWeapon* weapon = manager()->getMagicWeapon(owned[m], nullptr, false);
        figureIn(cell, weapon->getData(), paletteColour(weapon->color));
    }
    list_->jumpToTop();
}

// ---- Moves --------------------------------------------------------------------------

void MagicWeaponFormation::selectListItem(eng::ui::Widget* cell) {
    if (!cell || host_.isBusy() || cell->tag() == 0) return;
    // A cell without its figure belongs to a placed weapon.
    ElvesSprite* figure = figureOf(cell);
    if (!figure) return;
    Audio::playEffect("BtnClick");
    const int id = cell->tag();
    for (int i = 0; i < MagicWeaponManager::POSITIONS; ++i) {
        eng::ui::Widget* position = positions_[i].get();
        if (!position || position->tag() != 0) continue;
        // The manager may refuse a position, and then the next free one is tried. Nothing on the
        // screen has changed by this point, so a refusal needs no undoing.
        if (!manager()->setMagicWeapon(i, id)) continue;
        host_.setBusy(true);
        host_.setChanged();
        // The figure's place in the cell, expressed in the position's coordinates. Under its new
        // parent it thus starts from the same spot on the screen instead of jumping.
        const eng::Vec2 from =
            position->convertToNodeSpace(cell->convertToWorldSpace(figure->position()));
        reparent(figure, position);
        figure->setPosition(from);
        // The position's tag stays 0 during the walk and is set by the refresh at its end; until
        // then the busy flag keeps a second weapon from taking the position.
        figure->setAnimation(0, BaseSprite::ANIM_NAME_RUN_2, true);
        figure->runAction(
            eng::Sequence::create(eng::MoveTo::create(kMoveSeconds, centreOf(position)),
                                  eng::CallFunc::create([this, figure] { placed(figure); })));
        return;
    }
    // Reached when no position is both free and accepted by the manager.
    ActionCaster::instance()->castPrompt(languageText(kTextAllTaken), nullptr, false, false);
}

void MagicWeaponFormation::placed(ElvesSprite* figure) {
    // Cleared meanwhile (the tab was left): the refresh of the next showing
    // puts the figure in place.
    if (!host_.isBusy()) return;
    figure->setAnimation(0, BaseSprite::ANIM_NAME_IDLE, true);
    updateSelectPanel();
}

void MagicWeaponFormation::selectEquipItem(eng::ui::Widget* position, int index) {
    if (!position || host_.isBusy() || position->tag() == 0) return;
    if (index < 0 || index >= MagicWeaponManager::POSITIONS) {
        ENG_LOGW(kTag, "no formation position %d", index);
        return;
    }
    eng::ui::Widget* target = nullptr;
    for (eng::ui::Widget* cell : cells_)
        if (cell->tag() == position->tag()) target = cell;
    if (!target) {
        // Nowhere to walk to: the list is built again from what the hero
        // owns and holds, which gives the weapon its cell (or shows the
        // position empty when the weapon is not owned).
        ENG_LOGW(kTag, "weapon %d on position %d has no list cell: the tab is refreshed",
                 position->tag(), index);
        updateSelectPanel();
        return;
    }
    Audio::playEffect("BtnClick");
    // Id 0 empties the position. The placement changes before the walk begins, so a walk cut short
    // cannot lose it, and a refusal leaves everything as it was.
    if (!manager()->setMagicWeapon(index, 0)) return;
    host_.setBusy(true);
    host_.setChanged();
    ElvesSprite* figure = figureOf(position);
    // With nothing to walk, the refresh runs at once and also clears the busy flag set above.
    if (!figure) {
        updateSelectPanel();
        return;
    }
    figure->setScaleX(-1.0f);
    // The figure remains a child of the position while it walks, so the centre of the cell is
    // converted into the position's coordinates.
    const eng::Vec2 to =
        position->convertToNodeSpace(target->convertToWorldSpace(centreOf(target)));
    figure->runAction(eng::Sequence::create(
        eng::MoveTo::create(kMoveSeconds, to),
        eng::CallFunc::create([this, figure, target] { returned(figure, target); })));
}

void MagicWeaponFormation::returned(ElvesSprite* figure, eng::ui::Widget* cell) {
    if (!host_.isBusy()) return;
    // Done before the refresh, so that it finds the figure already in the cell and has nothing
    // left to take back from the position.
    reparent(figure, cell);
    figure->setPosition(centreOf(cell));
    updateSelectPanel();
}

void MagicWeaponFormation::stopFigures() {
    // The figures stay attached and keep their place; only their skeletons stop advancing. When
    // none was made yet, the lookup yields an empty list.
    for (const eng::RefPtr<ElvesSprite>& figure : figures_[FIGURES])
        if (skel::SkeletonNode* skeleton = figure->getSkeleton()) skeleton->unscheduleUpdate();
}

}  // namespace zib
