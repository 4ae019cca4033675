#pragma once
// The pet screens over the demo's archive 1 on its menu: pets made from the
// demo's "PetData" with numbers of the test's own, so the order by combat
// power is never a tie. Demo templates: 500101 Mud Frog (colour 2, level-up
// 500 gold and 10 souls), 500013 Fox Cub (3), 500029 Stone Turtle (3, talents
// "0|1"), 500213 Cloud Crane, 500229, and the fishing pet 500232, which is
// never taken apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/global_info.h"
#include "app/game_context.h"
#include "data/resource_manager.h"
#include "engine/ui/lookup.h"
#include "engine/ui/node_inspect.h"
#include "gui/action_caster.h"
#include "gui/alert_panel.h"
#include "gui/cast_layer.h"
#include "gui/support/item_run.h"
#include "save/data_center.h"
#include "unit/pet_mgr.h"

namespace pet_test {

class PetScreens : public gui_test::ItemRun {
protected:
    void SetUp() override {
        gui_test::ItemRun::SetUp();
        app().onTeardown([] {
            zib::ResourceManager& store = zib::ResourceManager::instance();
            std::vector<std::string> names = {"pet_bali"};
            for (int n = 1; n <= 5; ++n) names.push_back("guishenzhen_fx_" + std::to_string(n));
            for (const std::string& name : names) {
                store.releaseSkelData(name);
                store.releaseAtlasData(name + ".atlas");
            }
        });
    }

    zib::PetMgr* pets() const { return zib::PetMgr::instance(); }
    zib::GlobalInfo* account() const { return zib::GameContext::globalInfo; }

    // A pet of the template with atk as its strength (the other numbers
    // small), talents as given (kind, value).
    zib::PetSlot* pet(int tempId, int atk, std::vector<zib::PetTalent> talents = {}) {
        zib::PetSlot* p = pets()->genPet(tempId);
        if (!p) return nullptr;
        p->trainProps = {atk, 1, 1, 1};
        p->talents = std::move(talents);
        return p;
    }
    void setGold(int gold) {
        ASSERT_TRUE(account()->addMoney(gold - account()->getMoney(), 0, false));
    }
    void setCash(int cash) {
        ASSERT_TRUE(account()->addCash(cash - account()->getCash(), 1, false));
    }
    void setSouls(int n) {
        const int now = bags()->getItemNum(zib::PetMgr::SOUL_ITEM);
        if (n > now) bags()->addItem(zib::PetMgr::SOUL_ITEM, n - now);
        if (n < now) bags()->bag(0)->removeItem(zib::PetMgr::SOUL_ITEM, now - n);
        ASSERT_EQ(bags()->getItemNum(zib::PetMgr::SOUL_ITEM), n);
    }
    int souls() const { return bags()->getItemNum(zib::PetMgr::SOUL_ITEM); }

    // The panel the registry opens, past its click delay; null when none.
    template <class T>
    T* open(int id) {
        auto* panel = dynamic_cast<T*>(zib::GameContext::openPanel(id, "", -1, nullptr, true));
        app().step(70);
        return panel;
    }
    static std::string text(eng::Node* root, const std::string& name) {
        return eng::ui::textOf(eng::ui::findByName(root, name));
    }
    static eng::ui::Widget* widget(eng::Node* root, const std::string& name) {
        return eng::ui::findByName<eng::ui::Widget>(root, name);
    }
    const std::vector<std::string>& prompts() const {
        return zib::ActionCaster::instance()->promptLog();
    }
    std::string lastPrompt() const { return prompts().empty() ? "" : prompts().back(); }
    // The alert on the feedback layer, or null.
    static zib::AlertPanel* alert() {
        for (eng::Node* n : zib::GameContext::getCastLayer()->children())
            if (auto* a = dynamic_cast<zib::AlertPanel*>(n)) return a;
        return nullptr;
    }

    // The pet's record in the archive's "G_Pet" document: its level, or -1
    // when the document does not hold the pet.
    int savedLevel(int petId) const {
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::G_PET);
        if (!doc || !doc->IsObject() || !doc->HasMember("slots") || !(*doc)["slots"].IsArray())
            return -1;
        for (const auto& e : (*doc)["slots"].GetArray())
            if (e.IsObject() && e.HasMember("id") && e["id"].IsInt() && e["id"].GetInt() == petId)
                return e.HasMember("level") && e["level"].IsInt() ? e["level"].GetInt() : -1;
        return -1;
    }
    // The pet's formation place in "G_Pet", -2 when the document does not
    // hold the pet.
    int savedPlace(int petId) const {
        zib::SaveDoc* doc = zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::G_PET);
        if (!doc || !doc->IsObject() || !doc->HasMember("slots") || !(*doc)["slots"].IsArray())
            return -2;
        for (const auto& e : (*doc)["slots"].GetArray())
            if (e.IsObject() && e.HasMember("id") && e["id"].IsInt() && e["id"].GetInt() == petId)
                return e.HasMember("fightPos") && e["fightPos"].IsInt() ? e["fightPos"].GetInt()
                                                                        : -2;
        return -2;
    }
};

}  // namespace pet_test
