/*
 * Turns table rows into the action graph and the action-to-skill map, then looks up single inputs
 * in the graph. Actions refer to each other by name, so links are checked only after the whole
 * table is loaded. The skill loader checks its names against the stored actions and therefore
 * expects the action loader to have run first. Unknown names are logged but kept.
 */
#include "data/action_data.h"

#include "data/record_columns.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/value.h"

namespace zib {

namespace record {

namespace {

// The attack, jump and dash buttons and the two extra inputs: column number
// -> joystick key. These entries exist in every action.
constexpr std::pair<int, int> kFixedInputs[] = {{1, 4}, {2, 5}, {3, 6}, {4, 7}, {7, 19}, {8, 20}};

// Reads the pair of cells sharing one column number; the caller chooses the key it is filed under.
InputData inputAt(CellReader& c, const eng::ValueMap& row, int column) {
    return InputData{c.textOf(row, numbered("input", column)),
                     c.intOf(row, numbered("transmode", column))};
}

}  // namespace

HeroActionData readHeroAction(CellReader& c, const eng::ValueMap& row) {
    HeroActionData a;
    a.id = c.intOf(row, "id");
    a.action = c.textOf(row, "action");
    a.state = c.intOf(row, "state");
    // Column number and key differ here: "input4" and "transmode4" go under key 7, while "input7"
    // goes under key 19. Looking up a fixed key therefore finds an entry even if its action name
    // is empty.
    for (const auto& [column, key] : kFixedInputs) a.inputs[key] = inputAt(c, row, column);
    // Skill keys and weapon-skill keys carry their own key as column number.
    auto optional = [&](int key) {
        // Tests for the column first, so a missing one leaves no entry and getHeroInputData
        // answers null for that key.
        if (row.contains(numbered("input", key))) a.inputs[key] = inputAt(c, row, key);
    };
    for (int key = 11; key <= 18; ++key) optional(key);
    for (int key = 51; key <= 80; ++key) optional(key);
    return a;
}

HeroAct2SkillData readAct2Skill(CellReader& c, const eng::ValueMap& row) {
    return HeroAct2SkillData{c.textOf(row, "action"), c.intOf(row, "skill")};
}

}  // namespace record

// --- Loaders and look-ups of the content store ------------------------------

void ResourceManager::loadActionData() {
    CellReader c("ActionData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("ActionData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        HeroActionData action = record::readHeroAction(c, row);
        // Copied out because the record is moved into the store below while the name is still
        // needed as its key.
        const std::string name = action.action;
        if (heroActions_.contains(name))
            ENG_LOGW("zib", "ActionData: action %s twice; the later row replaces it", name.c_str());
        heroActions_.replace(name, makeRecord<HeroActionData>(std::move(action)));
    });
    // A second pass, since a row may lead to an action defined further down. An empty name means
    // no follow-up and is not reported.
    for (const auto& [name, action] : heroActions_) {
        for (const auto& [key, input] : action->inputs) {
            if (!input.action.empty() && !heroActions_.contains(input.action))
                ENG_LOGW("zib", "ActionData: action %s key %d leads to unknown action %s",
                         name.c_str(), key, input.action.c_str());
        }
    }
}

void ResourceManager::loadAction2Skill() {
    CellReader c("Act2skillData");
    const eng::ValueMap& table = TemplateReader(*this).getTemplateByFileName("Act2skillData");
    record::forEachRow(table, c, [&](const eng::ValueMap& row) {
        HeroAct2SkillData cast = record::readAct2Skill(c, row);
        const std::string name = cast.action;
        if (!heroActions_.contains(name))
            ENG_LOGW("zib", "Act2skillData: unknown action %s", name.c_str());
        heroAct2Skills_.replace(name, makeRecord<HeroAct2SkillData>(std::move(cast)));
    });
}

InputData* ResourceManager::getHeroInputData(std::string_view action, int key) const {
    HeroActionData* a = getHeroActionData(action);
    if (!a) return nullptr;
    auto it = a->inputs.find(key);
    // Points into the stored record's map, so it is usable only as long as that record; replacing
    // the action ends it.
    return it == a->inputs.end() ? nullptr : &it->second;
}

}  // namespace zib
