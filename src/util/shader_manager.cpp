/*
 * Keeps a counted stack of shader states for each unit and tells the unit which program to draw
 * with. setShader and clearShader edit the stack; show turns its top state into a table index,
 * gets a handle from programs_ and passes it to the unit. Every counted setShader needs its own
 * clearShader before the state leaves the stack. Stacks are keyed by unit id, and a unit's
 * destructor erases its own.
 */
#include "util/shader_manager.h"

#include "data/resource_manager.h"

#include <algorithm>

#include "engine/base/log.h"

namespace zib {
namespace {

constexpr const char* kTag = "shader";

// State -> shader-table index: plain, banish, flash, fire, poison, second
// flash, fire once.
constexpr int kProgramOfState[ShaderManager::kStateCount] = {20, 7, 1, 6, 5, 8, 6};

uint64_t nextUnitId = 1;

}  // namespace

ShaderProgramHandle StoreShaderPrograms::programAt(int index) const {
    // The negative test comes first, so such an index does not reach the store.
    if (index < 0 || !ResourceManager::instance().getShader(index)) return ShaderProgramHandle{};
    return ShaderProgramHandle{index};
}

ShadedUnit::ShadedUnit() : id_(nextUnitId++) {}

ShadedUnit::~ShadedUnit() {
    // Going through getInstance here would make a new manager just to erase nothing from it when a
    // unit outlives the old one.
    if (ShaderManager* manager = ShaderManager::existingInstance()) manager->forget(id_);
}

ShaderManager* ShaderManager::instance_ = nullptr;

ShaderManager* ShaderManager::getInstance() {
    if (!instance_) instance_ = new ShaderManager();
    return instance_;
}

void ShaderManager::destroyInstance() {
    // Drops all stacks and the program source; a later getInstance starts with neither.
    delete instance_;
    instance_ = nullptr;
}

ShaderManager::ShaderManager() : programs_(std::make_shared<StoreShaderPrograms>()) {}

int ShaderManager::programIndexOf(int state) {
    if (state < 0 || state >= kStateCount) return -1;
    return kProgramOfState[state];
}

void ShaderManager::setProgramSource(std::shared_ptr<ShaderProgramSource> source) {
    // Units already showing a program keep it until their next show.
    programs_ = source ? std::move(source) : std::make_shared<StoreShaderPrograms>();
}

void ShaderManager::addUnit(ShadedUnit* unit) {
    if (!unit) return;
    stacks_.try_emplace(unit->shaderUnitId(), UnitStack{unit, {}});
}

void ShaderManager::removeUnit(ShadedUnit* unit) {
    if (unit) forget(unit->shaderUnitId());
}

void ShaderManager::removeAll() {
    stacks_.clear();
}

void ShaderManager::forget(uint64_t unitId) {
    stacks_.erase(unitId);
}

bool ShaderManager::hasUnit(const ShadedUnit* unit) const {
    return unit && stacks_.count(unit->shaderUnitId()) != 0;
}

std::vector<ShaderManager::Entry> ShaderManager::stack(const ShadedUnit* unit) const {
    if (!unit) return {};
    auto it = stacks_.find(unit->shaderUnitId());
    return it == stacks_.end() ? std::vector<Entry>{} : it->second.entries;
}

void ShaderManager::setShader(ShadedUnit* unit, int state) {
    if (!unit) return;
    // Rejecting unknown states here means every stacked state has an index, so show does not look
    // up -1 for one.
    if (programIndexOf(state) < 0) {
        ENG_LOGW(kTag, "shader state %d is not in the table; ignored", state);
        return;
    }
    const int type = unit->shaderObjectType();
    if (state == kBanish && type == kObjectHero) return;

    auto& entries =
        stacks_.try_emplace(unit->shaderUnitId(), UnitStack{unit, {}}).first->second.entries;
    // An empty stack accepts whatever passed the checks above, including a mob's flash and
    // kFireOnce; the stricter rules below need an effect already present.
    if (entries.empty()) {
        entries.push_back({state, 1});
        show(unit, entries);
        return;
    }
    // A mob already showing an effect does not flash over it, and the
    // one-off fire never joins a stack.
    if ((state == kFlash && type == kObjectMob) || state == kFireOnce) return;
    // A repeated mob flash or kFireOnce has returned before this count, so a single clear takes it
    // off.
    if (entries.back().state == state) {
        ++entries.back().count;
        return;
    }
    auto lower = std::find_if(entries.begin(), entries.end(),
                              [state](const Entry& e) { return e.state == state; });
    if (lower != entries.end()) {
        if (state == kFlash) {
            ++lower->count;
            return;
        }
        // Fire set on flash 1, fire 1, poison 1 (bottom first) gives flash 1, poison 1, fire 2.
        // The entry is copied before the erase, which invalidates the iterator.
        Entry moved{state, lower->count + 1};
        entries.erase(lower);
        entries.push_back(moved);
        show(unit, entries);
        return;
    }
    if (state == kFlash) {
        // Under everything: it shows once the effects above it are cleared.
        entries.insert(entries.begin(), Entry{state, 1});
        return;
    }
    entries.push_back({state, 1});
    show(unit, entries);
}

void ShaderManager::clearShader(ShadedUnit* unit, int state, bool update) {
    if (!unit) return;
    auto it = stacks_.find(unit->shaderUnitId());
    if (it == stacks_.end() || it->second.entries.empty()) return;
    auto& entries = it->second.entries;
    if (entries.back().state == state) {
        // When this removes the last entry, show falls back to the plain state. Without update the
        // unit keeps its old program until a later show, for example through updateShader.
        if (--entries.back().count <= 0) entries.pop_back();
        if (update) show(unit, entries);
        return;
    }
    auto lower = std::find_if(entries.begin(), entries.end(),
                              [state](const Entry& e) { return e.state == state; });
    // A lower entry is not the one on display, so nothing needs to be shown again.
    if (lower != entries.end() && --lower->count <= 0) entries.erase(lower);
}

void ShaderManager::updateShader(ShadedUnit* unit) {
    if (!unit) return;
    auto it = stacks_.find(unit->shaderUnitId());
    show(unit, it == stacks_.end() ? std::vector<Entry>{} : it->second.entries);
}

void ShaderManager::show(ShadedUnit* unit, const std::vector<Entry>& entries) {
    // A top state of 3 gives index 6, and an empty stack gives the plain state's 20.
    const int state = entries.empty() ? kPlain : entries.back().state;
    const int index = programIndexOf(state);
    ShaderProgramHandle program = programs_->programAt(index);
    // A program missing from the table leaves the sprite on its default one.
    if (program.isNull())
        ENG_LOGW(kTag, "shader program %d is missing; default program shown", index);
    unit->showShaderProgram(program);
}

}  // namespace zib
