#pragma once
// The fixture of the item cells, tips and sell pop-ups: the game over the
// demo content on its menu with archive 1 open, so the bags, the worn
// equipment, the wallet and the item tables are the game's own. Items come
// from the demo tables:
//   101001 Bandit Sabre (weapon, colour 2)   101002 Wolf Fang Blade (weapon, 3)
//   102001 Leather Cap (helmet, 1)           106001 Jade Amulet (amulet, 3: 3 sockets)
//   200001 Healing Herb (colour 1, 5 gold)   200005 Old Map (colour 3, not for sale)
//   200007 Dragon Pearl (colour 5, 500 gold) 200008 Traveller's Journal (1,014-character
//                                            description, no icon of its own)
//   301001 Ruby Chip (atk)                   302001 Sapphire Chip (def and hp)
//   401001 Red Potion (magic item, 5 on the bar)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/event_hub.h"
#include "engine/ui/node_inspect.h"
#include "gui/tips_ui_layer.h"
#include "gui_fixture.h"
#include "items/bag_mgr.h"
#include "items/slot.h"
#include "items/slot_list.h"

namespace gui_test {

class ItemRun : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = std::make_unique<DemoRun>();
        ASSERT_TRUE(run_->toMenu());
        app().step(2);
    }
    void TearDown() override { run_.reset(); }

    eng_testing::HeadlessApp& app() { return run_->app(); }
    eng::Scene* scene() const { return zib::GameContext::curScene; }
    zib::BagMgr* bags() const { return zib::BagMgr::instance(); }
    zib::TipsUILayer* tipsLayer() const { return zib::GameContext::getTipsUILayer(); }

    // n of the id into its bag; the slot that took them.
    zib::Slot* give(int id, int n = 1) {
        const int slotId = bags()->addItem(id, n);
        return slotId ? bags()->getSlotById(id, slotId) : nullptr;
    }
    // An equipment given and worn: its worn slot.
    zib::EquipSlot* wear(int id) {
        zib::Slot* slot = give(id);
        if (!slot || !bags()->placeEquip(slot)) return nullptr;
        return bags()->getMatchEquipSlot(zib::Item::getType(id));
    }
    // A slot of a bag holding this item.
    static zib::Slot* slotIn(zib::SlotList* bag, zib::Item* item) {
        if (!bag || !bag->addSlot(zib::Slot::create(item))) return nullptr;
        return bag->getSlots().back();
    }

    // A tap in the middle of the node (its hit rect for a widget that has
    // one), handled on the next frame.
    void tapOn(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = eng::ui::tapPoint(*node);
        app().tap(at.x, at.y);
        app().step();
    }
    void tapAt(float x, float y) {
        app().tap(x, y);
        app().step();
    }

    // How often a custom event was dispatched from now on.
    std::shared_ptr<int> countEvent(const std::string& name) {
        auto count = std::make_shared<int>(0);
        eng::Engine::get().eventHub().addCustom(
            name, [count](eng::EventCustom*) { ++*count; }, this);
        return count;
    }

    size_t effects(const std::string& name) const { return effectsPlayed(run_->app(), name); }

    std::unique_ptr<DemoRun> run_;
};

}  // namespace gui_test
