#pragma once
// Shader effects on units (hit flash, burning, poison, banish). Several can
// be asked for at once and each is undone by whoever asked for it, so every
// unit has a stack of (state, count) entries and shows the program of the top
// one. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zib {

// A program of the shader table, as a unit's sprite is told to draw with it.
// A program of the content store's shader table, known by its index there
// (the sprite asks the store for the program itself).
struct ShaderProgramHandle {
    // -1: no program, the sprite draws with its default one.
    int index = -1;

    bool isNull() const { return index < 0; }
    bool operator==(const ShaderProgramHandle&) const = default;
};

// Where the manager looks programs up by shader-table index.
class ShaderProgramSource {
public:
    virtual ~ShaderProgramSource() = default;
    // A null handle when the table has no program at index.
    virtual ShaderProgramHandle programAt(int index) const = 0;
};

// The content store's shader table (ResourceManager::getShader): an index
// whose program was not built answers a null handle.
class StoreShaderPrograms final : public ShaderProgramSource {
public:
    ShaderProgramHandle programAt(int index) const override;
};

// What the manager needs of a unit. The unit's type implements it. Its
// destructor drops the unit's stack, so a unit deleted without removeUnit
// leaves nothing behind, and a later unit (even at the same address) starts
// with no effects.
class ShadedUnit {
public:
    ShadedUnit();
    ShadedUnit(const ShadedUnit&) = delete;
    ShadedUnit& operator=(const ShadedUnit&) = delete;
    virtual ~ShadedUnit();

    // The object type code: 3 the hero, 4 a mob.
    virtual int shaderObjectType() const = 0;
    // Shows program on the unit's sprite; a null handle gives the sprite its
    // default program back.
    virtual void showShaderProgram(ShaderProgramHandle program) = 0;
    // Where the unit shows: its display's position in its parent (view) and
    // on the screen (world space), for effects laid over it.
    virtual void shaderViewPos(float& x, float& y) const { x = y = 0.0f; }
    virtual void shaderScreenPos(float& x, float& y) const { x = y = 0.0f; }

    // Never reused within the process; the manager keys the stacks by it.
    uint64_t shaderUnitId() const { return id_; }

private:
    uint64_t id_;
};

class ShaderManager {
public:
    enum State {
        kPlain = 0,
        kBanish = 1,
        kFlash = 2,
        kFire = 3,
        kPoison = 4,
        kFlash2 = 5,
        // Fire that is shown only when nothing else is.
        kFireOnce = 6,
    };
    static constexpr int kStateCount = 7;
    static constexpr int kObjectHero = 3;
    static constexpr int kObjectMob = 4;

    struct Entry {
        int state = kPlain;
        int count = 0;
        bool operator==(const Entry&) const = default;
    };

    static ShaderManager* getInstance();
    // The instance, or null when none was made; never makes one.
    static ShaderManager* existingInstance() { return instance_; }
    static void destroyInstance();

    // The shader-table index that shows a state; -1 for a state outside the
    // table.
    static int programIndexOf(int state);

    // Null: the stand-in table.
    void setProgramSource(std::shared_ptr<ShaderProgramSource> source);

    // Registers the unit with an empty stack; no change when it is known.
    void addUnit(ShadedUnit* unit);
    // Forgets the unit (its sprite keeps its look).
    void removeUnit(ShadedUnit* unit);
    // Forgets every unit (end of a battle).
    void removeAll();

    // Asks for a state on the unit (an unknown unit is registered): the
    // hero ignores banish; while anything is shown a mob ignores a flash and
    // every unit ignores kFireOnce; a state already on top counts once more;
    // a lower one moves to the top with one more count, except a flash,
    // which counts once more where it is; a new flash goes to the bottom and
    // shows only once everything above it is cleared; any other new state
    // goes on top. The sprite is updated whenever the top changes.
    void setShader(ShadedUnit* unit, int state);
    // Takes one count off the state: from the top entry (removed at 0, and
    // with update the sprite shows the new top), or else from the lower
    // entry of that state (removed at 0; the sprite keeps its look). A state
    // that is not on the stack changes nothing.
    void clearShader(ShadedUnit* unit, int state, bool update);
    // Gives the unit's sprite the program of its top state, or of the plain
    // state when its stack is empty or it is unknown.
    void updateShader(ShadedUnit* unit);

    bool hasUnit(const ShadedUnit* unit) const;
    size_t unitCount() const { return stacks_.size(); }
    // Bottom first, top last; empty for an unknown unit.
    std::vector<Entry> stack(const ShadedUnit* unit) const;

private:
    friend class ShadedUnit;
    struct UnitStack {
        ShadedUnit* unit = nullptr;  // borrowed: it removes itself when it dies
        std::vector<Entry> entries;  // bottom first, top last
    };

    ShaderManager();
    void forget(uint64_t unitId);
    void show(ShadedUnit* unit, const std::vector<Entry>& entries);

    static ShaderManager* instance_;
    std::shared_ptr<ShaderProgramSource> programs_;
    // Unit id -> its stack, in the order the units were made.
    std::map<uint64_t, UnitStack> stacks_;
};

}  // namespace zib
