// What the base unit does with the numbered events of its display.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "buff_tables.h"
#include "data/resource_manager.h"
#include "data/skill_data.h"
#include "engine/java/bridge.h"
#include "host/java/simulated_java_side.h"
#include "unit/buff.h"
#include "unit/skill.h"
#include "unit/special_state.h"
#include "unit/sprite_event.h"
#include "util/shader_manager.h"
#include "world/camera.h"

namespace unit_test {
namespace {

using zib::SkillData;
using zib::SpecialState;
using zib::SpriteEvent;
using zib::UnitPhysics;

// Builds an event by hand, so a test can pass it straight to handleAnimationEvent without an
// animation playing. The box is left at its default; tests that need one set it on the result. The
// float comes before the int, so a test that needs only intValue still has to pass a float, as the
// summon test does with 0.0f, 1102.
SpriteEvent event(int type, std::string text = "", float f = 0.0f, int i = 0) {
    SpriteEvent e;
    e.type = type;
    e.text = std::move(text);
    e.floatValue = f;
    e.intValue = i;
    return e;
}

// "unit T/N:" as the unit's log lines name it.
std::string unitName(const zib::Unit* u) {
    return "unit " + std::to_string(u->getType()) + "/" + std::to_string(u->getId()) + ":";
}

// The projectiles the units asked for, as logged while projectiles are not
// built.
std::vector<std::string> projectilesCast(const Battle& b) {
    // The result rests on the wording of the log line, so the phrase here has to change together
    // with that message.
    return b.logWith(" casts projectile ");
}

// The idle state, keeping the messages it is handed.
struct MessageState : zib::State {
    // Kept in order of arrival, so comparing the whole vector checks the count and the order of
    // the messages as well as their ids.
    std::vector<int> ids;
    void enter(zib::Unit* unit, void*) override { unit->idle(); }
    bool handleMessage(zib::Unit*, const zib::StateMessage& m) override {
        ids.push_back(m.id);
        return true;
    }
};
// Puts the test's own MessageState in place as the idle state. The controller just stores the
// pointer; the state itself is a local of the test.
struct MessageController : zib::BaseController {
    MessageState* idle;
    explicit MessageController(MessageState* s) : idle(s) {}
    void setupStates() override {
        // The base runs first, so that the registration below is the last one made for STATE_IDLE.
        // With the order turned round, the base's own setup could put its idle state over the
        // recording one.
        BaseController::setupStates();
        getMe()->getStateManager()->add(zib::STATE_IDLE, idle);
    }
};

TEST(UnitEvents, TypesOutsideTheTableDoNothing) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    // One state bit is set beforehand, so the comparison of the whole mask below notices an event
    // that clears bits as well as one that sets them.
    u->getSpecialState().setState(SpecialState::INPUT_BUFFER);
    EventCount done(u, zib::Event::ANIMATION_COMPLETE);
    const uint32_t seq = u->getAttackSeqno();
    // The int{} around each enumerator gives the list a single element type; a braced list that
    // mixes enumerators and plain ints cannot be deduced in a range-for.
    for (int type : {int{SpriteEvent::ANIM_START}, int{SpriteEvent::ADD_FISH},
                     int{SpriteEvent::HIDE_FISH}, int{SpriteEvent::STATE_SWITCH}, 44, -1}) {
        // Text, float, int and box are all filled, so an event that was handled by mistake would
        // have something to act on and would show up in one of the checks below.
        SpriteEvent e = event(type, "1_1", 3.0f, 2);
        e.box = {0, 0, 10, 10};
        u->handleAnimationEvent(e);
    }
    EXPECT_EQ(u->getAttackSeqno(), seq);
    EXPECT_EQ(u->attackBox.maxX, 0.0f);
    EXPECT_EQ(u->getSpecialState().bits(), uint64_t{1} << SpecialState::INPUT_BUFFER);
    EXPECT_EQ(done.count, 0);
    EXPECT_EQ(u->hp, 100);
    EXPECT_FALSE(b.world->getCamera()->isShaking());
}

// ATTACK_BEGIN copies the event's box to the unit, raises the attack sequence number by one and
// sets ATTACK_SEQUENCE; ATTACK_END empties the box and clears the bit. The skill has to be started
// first, since its hit count is part of what is checked.
TEST(UnitEvents, AttackBeginOpensASequenceThatAttackEndCloses) {
    SkillData data = skillRecord(1, "hit0");
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    u->addSkill(zib::Skill::makeSkill(&data));
    zib::Skill* skill = u->getSkill(1);
    u->changeState(zib::STATE_ATTACK);
    u->startAttack(skill);
    // A count left over from an earlier sequence. ATTACK_BEGIN must take it back to 0, which could
    // not be seen if it were 0 already.
    skill->hitCount = 3;
    const uint32_t seq = u->getAttackSeqno();
    SpriteEvent begin = event(SpriteEvent::ATTACK_BEGIN, "ba1");
    begin.box = {1, 2, 30, 40};
    u->handleAnimationEvent(begin);
    EXPECT_EQ(u->getAttackSeqno(), seq + 1);
    EXPECT_EQ(u->attackBox.maxY, 40.0f);
    EXPECT_EQ(skill->hitCount, 0);
    EXPECT_TRUE(u->getSpecialState().isState(SpecialState::ATTACK_SEQUENCE));
    u->handleAnimationEvent(event(SpriteEvent::ATTACK_END));
    EXPECT_EQ(u->attackBox.maxX, 0.0f);
    EXPECT_EQ(u->attackBox.maxY, 0.0f);
    EXPECT_FALSE(u->getSpecialState().isState(SpecialState::ATTACK_SEQUENCE));
}

// Plays a one-step skill for each moveType and compares the stance, speeds and float it leaves on
// the unit. A result of 7 means that the step did not touch that speed, while 0 means that it
// stopped the unit. For moveType 4, facing left turns xmove 100 into vx -100, and ymove and
// floated arrive unchanged as 300 and 700.
TEST(UnitEvents, EachStepMovesByItsMoveType) {
    struct Case {
        int moveType, xmove;
        int stance;
        float vx, vy, floated;
        bool rootLocked;
    };
    // Facing left, from vx = vy = 7; the step: ymove 300, floated 700.
    const Case cases[] = {
        {0, 100, UnitPhysics::NONE, 7, 7, 0, false},
        {1, 100, UnitPhysics::NONE, 7, 7, 0, true},
        {2, 100, UnitPhysics::SHIFT, -100, 7, 0, false},
        {3, 100, UnitPhysics::HELD, 0, 0, 0, false},
        {4, 100, UnitPhysics::IN_AIR, -100, 300, 700, false},
        {5, 100, UnitPhysics::IN_AIR, -100, 300, 700, false},
        {6, 100, UnitPhysics::DASH, -100, 300, 0, false},
        {7, 100, UnitPhysics::SHIFT, -100, 7, 0, false},
        {7, 0, UnitPhysics::NONE, 7, 7, 0, false},
        {8, 100, UnitPhysics::NONE, 7, 7, 0, false},
        {9, 100, UnitPhysics::NONE, 0, 0, 0, false},
    };
    // Each case gets its own battle, so no stance, speed or state bit from one moveType reaches
    // the next.
    for (const Case& c : cases) {
        // Declared before the battle and so destroyed after it: the sprite and the skill are given
        // a pointer to this record, which has to outlive the unit that uses it.
        SkillData data = skillRecord(1, "hit0");
        Battle b;
        FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
        u->setFacing(-1);
        UnitPhysics* p = u->getPhysics();
        p->setForcedStance(UnitPhysics::NONE);
        p->vx = p->vy = 7.0f;
        // Set by hand so that the check after the step can see it cleared; starting a step ends an
        // attack sequence whatever its moveType.
        u->getSpecialState().setState(SpecialState::ATTACK_SEQUENCE);
        auto& step = data.steps[0];
        step.moveType = c.moveType;
        step.xmove = c.xmove;
        step.ymove = 300;
        step.floated = 700;
        step.fricGround = 0.4f;
        // The chain's first step is handed to the unit as it starts.
        u->getSprite()->playSkillAnimation(&data);
        EXPECT_EQ(p->getForcedStance(), c.stance) << "moveType " << c.moveType;
        EXPECT_FLOAT_EQ(p->vx, c.vx) << "moveType " << c.moveType;
        EXPECT_FLOAT_EQ(p->vy, c.vy) << "moveType " << c.moveType;
        EXPECT_FLOAT_EQ(p->getFloated(), c.floated) << "moveType " << c.moveType;
        EXPECT_EQ(u->getSpecialState().isState(SpecialState::ROOT_LOCKED), c.rootLocked);
        EXPECT_FALSE(u->getSpecialState().isState(SpecialState::ATTACK_SEQUENCE));
        // shiftStop is compared just for the cases that end in SHIFT. moveType 2 takes it from the
        // step's ground friction, 0.4, while moveType 7 leaves it at 0 although the same friction
        // is set. With xmove 0, moveType 7 does not shift at all, so that case is left out.
        if (c.moveType == 2 || (c.moveType == 7 && c.xmove != 0)) {
            EXPECT_FLOAT_EQ(p->shiftStop, c.moveType == 2 ? 0.4f : 0.0f)
                << "moveType " << c.moveType;
        }
        if (c.moveType == 6) {
            EXPECT_FLOAT_EQ(p->dashDistance, -1.0f);
        }
    }
}

// The text is a buff id and a mode joined by an underscore. Mode 1 means the sender, mode 2 one
// living opponent, mode 3 all living opponents; modes 0 and 4 give nothing. "2001_3" therefore
// reaches both living mobs when the hero sends it, but just the hero when a mob does.
TEST(UnitEvents, BuffEventsPickTheirTargetsByMode) {
    // The ids in the event texts are looked up in these tables, so they are loaded before any
    // event is sent.
    loadBuffTables();
    Battle b;
    FrameUnit* hero = b.spawn(zib::Object::HERO, 200, 95);
    FrameUnit* m1 = b.spawn(zib::Object::MOB, 400, 95);
    FrameUnit* m2 = b.spawn(zib::Object::MOB, 500, 95);
    FrameUnit* dead = b.spawn(zib::Object::MOB, 600, 95);
    // This mob stands on the same side as m1 and m2 but must not be picked by any mode. One frame
    // passes with it in STATE_DIE before the first event.
    dead->changeState(zib::STATE_DIE);
    b.frame();
    const std::vector<FrameUnit*> all = {hero, m1, m2, dead};
    // Needed before each case: a buff left from the case before would look as if the new event had
    // given it.
    auto clearAll = [&] {
        for (FrameUnit* u : all) u->removeAllBuff(false);
    };
    struct Case {
        FrameUnit* sender;
        const char* text;
        std::vector<FrameUnit*> targets;
    };
    const Case cases[] = {
        {hero, "2001_1", {hero}}, {hero, "2001_3", {m1, m2}}, {m1, "2001_1", {m1}},
        {m1, "2001_2", {hero}},   {m1, "2001_3", {hero}},     {hero, "2001_4", {}},
        {hero, "2001_0", {}},
    };
    for (const Case& c : cases) {
        clearAll();
        c.sender->handleAnimationEvent(event(SpriteEvent::ADD_BUFF, c.text));
        // The units that should get nothing are checked too, so a mode that reaches too many units
        // fails as surely as one that reaches too few.
        for (FrameUnit* u : all) {
            const bool wanted = std::find(c.targets.begin(), c.targets.end(), u) != c.targets.end();
            const zib::Buff* given = u->hasBuff(2001);
            EXPECT_EQ(given != nullptr, wanted)
                << c.text << " from " << unitName(c.sender) << " to " << unitName(u);
            if (given) {
                EXPECT_EQ(given->getSender(), c.sender);
                EXPECT_EQ(given->getLevel(), 0);
            }
        }
    }
    // Mode 2 from the hero's side: one living mob, chosen at random.
    clearAll();
    hero->handleAnimationEvent(event(SpriteEvent::ADD_BUFF, "2001_2"));
    // Each comparison counts as 0 or 1, so a sum of 1 means exactly one of the two mobs, without
    // fixing which one the random choice took.
    EXPECT_EQ((m1->hasBuff(2001) != nullptr) + (m2->hasBuff(2001) != nullptr), 1);
    EXPECT_EQ(dead->hasBuff(2001), nullptr);

    // Only mode 1 removes, and only from the unit itself.
    clearAll();
    hero->handleAnimationEvent(event(SpriteEvent::ADD_BUFF, "2001_1"));
    ASSERT_NE(hero->hasBuff(2001), nullptr);
    for (const char* text : {"2001_2", "2001_3"}) {
        hero->handleAnimationEvent(event(SpriteEvent::REMOVE_BUFF, text));
        EXPECT_NE(hero->hasBuff(2001), nullptr) << text;
    }
    hero->handleAnimationEvent(event(SpriteEvent::REMOVE_BUFF, "2001_1"));
    EXPECT_EQ(hero->hasBuff(2001), nullptr);
    EXPECT_EQ(hero->buffProp(zib::Buff::ATTACK_PCT), 0) << "its change undone";
}

// A text that cannot be read must leave the unit as it was and write one "ignored" line. The list
// covers wrong words, too few or too many fields, an empty id, an empty text, and a number with a
// letter behind it.
TEST(UnitEvents, UnreadableTextsAreIgnoredWithALogLine) {
    loadBuffTables();
    SkillData data = skillRecord(1, "hit0");
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    // With this flag the PROJECTILE event reads its text, so "3x" has to be parsed and can fail.
    // Without it the text plays no part, as the projectile test below shows with "7".
    data.flags = zib::Skill::FLAG_PROJECTILE_FROM_TEXT;
    // A real projectile id on the step, so that a cast would be possible and its absence from the
    // log is due to the bad text.
    data.steps[0].projectile = 301;
    u->addSkill(zib::Skill::makeSkill(&data));
    u->changeState(zib::STATE_ATTACK);
    u->startAttack(u->getSkill(1));
    // A value that none of the events carries. The rejected ATTACK_MOVE brings 2.0, so 9.0 at the
    // end shows that a bad text blocks the speed as well.
    u->attackMoveSpeed = 9.0f;
    EventCount summons(u, zib::Event::SUMMON);
    const std::vector<SpriteEvent> bad = {
        event(SpriteEvent::ATTACK_MOVE, "yes", 2.0f), event(SpriteEvent::ADD_BUFF, "2001"),
        event(SpriteEvent::ADD_BUFF, "a_1"),          event(SpriteEvent::ADD_BUFF, "2001_1_2"),
        event(SpriteEvent::ADD_BUFF, "_1"),           event(SpriteEvent::REMOVE_BUFF, ""),
        event(SpriteEvent::SUMMON_MOB, "10,20"),      event(SpriteEvent::SUMMON_MOB, "a,b,c,d,e"),
        event(SpriteEvent::ADD_EFFECT, "fx"),         event(SpriteEvent::ADD_EFFECT, "fx|a|b"),
        event(SpriteEvent::PROJECTILE, "3x"),
    };
    for (const SpriteEvent& e : bad) {
        // Counted anew for each event, so one event that logs twice cannot make up for another
        // that logs nothing.
        const size_t before = b.logWith("ignored").size();
        u->handleAnimationEvent(e);
        EXPECT_EQ(b.logWith("ignored").size(), before + 1) << e.type << " \"" << e.text << "\"";
    }
    EXPECT_FLOAT_EQ(u->attackMoveSpeed, 9.0f);
    EXPECT_EQ(summons.count, 0);
    EXPECT_TRUE(u->getBuffs().empty());
    EXPECT_TRUE(projectilesCast(b).empty());
}

// The text is read as a number and allows moving when it is above 0; an empty text counts as 0,
// and blanks around the number are accepted. The speed is taken over in each case, even when
// moving is not allowed.
TEST(UnitEvents, AttackMoveReadsItsTextAndSpeed) {
    struct Case {
        const char* text;
        float speed;
        bool canMove;
    };
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    for (const Case& c : {Case{"1", 0.5f, true}, Case{"0", 2.0f, false}, Case{"", 3.0f, false},
                          Case{" 4 ", 1.0f, true}, Case{"-2", 1.5f, false}}) {
        u->handleAnimationEvent(event(SpriteEvent::ATTACK_MOVE, c.text, c.speed));
        EXPECT_EQ(u->canMoveWhileAttacking, c.canMove) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(u->attackMoveSpeed, c.speed);
    }
}

TEST(UnitEvents, SummonGatherAndSpitBecomeUnitEvents) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    std::vector<zib::Event> got;
    // Stores copies, so the events can be examined after the calls that sent them have returned.
    zib::EventListener keep([&](zib::Event& e) { got.push_back(e); });
    for (uint32_t t : {zib::Event::SUMMON, zib::Event::GATHER_START, zib::Event::SPIT_START})
        u->addEventListener(t, &keep);
    // The text holds four numbers and an entry name. The event's own int goes in front of them, so
    // this one arrives as ints 1102, 30, -5, -1, 2 and text "wolf_in".
    u->handleAnimationEvent(event(SpriteEvent::SUMMON_MOB, "30,-5,-1,2,wolf_in", 0.0f, 1102));
    // The comma at the end makes an empty fifth field, which is accepted as an empty name. A text
    // with too few fields, such as "10,20", is rejected instead.
    u->handleAnimationEvent(event(SpriteEvent::SUMMON_MOB, "0,0,1,0,", 0.0f, 1101));
    SpriteEvent gather = event(SpriteEvent::GATHER_MOB_START, "bg");
    gather.box = {-50, 0, 50, 80};
    u->handleAnimationEvent(gather);
    u->handleAnimationEvent(event(SpriteEvent::SPIT_START));
    // An ASSERT, because the lines below index into the vector and would read past its end if an
    // event had not arrived.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type, zib::Event::SUMMON);
    EXPECT_EQ(std::vector<int>(got[0].ints, got[0].ints + 5),
              (std::vector<int>{1102, 30, -5, -1, 2}));
    EXPECT_EQ(got[0].text, "wolf_in");
    EXPECT_EQ(got[1].ints[0], 1101);
    EXPECT_EQ(got[1].text, "") << "an empty entry name";
    EXPECT_EQ(got[2].type, zib::Event::GATHER_START);
    EXPECT_EQ(got[2].box.minX, -50.0f);
    EXPECT_EQ(got[2].box.maxY, 80.0f);
    EXPECT_EQ(got[3].type, zib::Event::SPIT_START);
    // The listener is a local destroyed before the battle, so it is taken off the unit while both
    // still exist.
    for (uint32_t t : {zib::Event::SUMMON, zib::Event::GATHER_START, zib::Event::SPIT_START})
        u->removeEventListener(t, &keep);
}

TEST(UnitEvents, CameraShakesByKindForAtLeastAFifthOfASecond) {
    struct Case {
        int type;
        float seconds, kind, expected;
    };
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    // NaN compares false with every number, so a plain "less than the minimum" check would let it
    // through. The last case requires 0.2 for it too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The type picks the kind and the float gives the seconds, raised to at least 0.2: 1.5 stays
    // 1.5, while 0, -3 and NaN become 0.2. No frame passes between the cases, so the third also
    // shows a new shake of 0.2 replacing the one of 1.5.
    const Case cases[] = {
        {SpriteEvent::CAMERA_SHAKE_LIGHT, 0.0f, 0, 0.2f},
        {SpriteEvent::CAMERA_SHAKE_MEDIUM_X, 1.5f, 4, 1.5f},
        {SpriteEvent::CAMERA_SHAKE_HEAVY_Y, -3.0f, 8, 0.2f},
        {SpriteEvent::CAMERA_SHAKE_HEAVY, nan, 6, 0.2f},
    };
    const zib::Camera& camera = *b.world->getCamera();
    for (const Case& c : cases) {
        u->handleAnimationEvent(event(c.type, "", c.seconds));
        EXPECT_EQ(unit_test::shakeKind(camera), c.kind) << c.type;
        EXPECT_FLOAT_EQ(camera.getShakeDuration(), c.expected) << c.type;
    }
}

TEST(UnitEvents, KillSelfSparesTheInvincible) {
    struct Case {
        int special;  // -1 none
        bool dies;
    };
    for (const Case c : {Case{-1, true}, Case{SpecialState::INVINCIBLE, false},
                         Case{SpecialState::INVINCIBLE_COUNTED, false},
                         Case{SpecialState::IRON_BODY_SKILL, true}}) {
        Battle b;
        FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
        // The buff raises the maximum from 100 to 150 and the unit is filled up to it. Damage
        // worth just the base 100 would leave 50, so hp 0 shows that the whole amount is taken.
        u->getBuffProps()[zib::Buff::MAX_HP] = 50;
        u->hp = 150;
        // -1 stands for no state and must not be used as a bit number.
        if (c.special >= 0) u->getSpecialState().setState(c.special);
        u->handleAnimationEvent(event(SpriteEvent::KILL_SELF));
        EXPECT_EQ(u->hp, c.dies ? 0 : 150) << c.special;
        EXPECT_EQ(u->isAlive(), !c.dies) << c.special;
    }
}

TEST(UnitEvents, PhoneShakesVibrateForTheEventsSeconds) {
    Battle b;
    auto side = std::make_shared<host::SimulatedJavaSide>();
    // The simulated side records the vibrations asked for, so they can be read back as
    // milliseconds.
    b.app.engine().java().setJavaSide(side);
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    // Five events but two vibrations: -1, 0 and NaN ask for none, while 0.25 s becomes 250 ms and
    // 1 s becomes 1000 ms.
    for (float seconds : {0.25f, -1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f})
        u->handleAnimationEvent(event(SpriteEvent::PHONE_SHAKE, "", seconds));
    const auto& v = side->vibrations();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].millis, 250);
    EXPECT_EQ(v[1].millis, 1000);
    b.app.engine().java().setJavaSide(nullptr);
}

TEST(UnitEvents, StunEndBufferAndDarkness) {
    Battle b;
    MessageState idle;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95, new MessageController(&idle));
    SpecialState& s = u->getSpecialState();
    s.setState(SpecialState::IRON_BODY_SKILL);
    s.setState(SpecialState::ATTACK_HOLD);
    // Puts a shader on the unit's stack, so that the empty stack after STUN_END proves a removal.
    u->playIronShader();
    u->handleAnimationEvent(event(SpriteEvent::STUN_END));
    EXPECT_FALSE(s.isState(SpecialState::IRON_BODY_SKILL));
    EXPECT_FALSE(s.isState(SpecialState::ATTACK_HOLD));
    EXPECT_TRUE(zib::ShaderManager::getInstance()->stack(u).empty());
    // STUN_END does its own clearing and also passes a message on to the current state, here the
    // recording one.
    EXPECT_EQ(idle.ids, std::vector<int>{zib::StateMessage::STUN_END});

    u->handleAnimationEvent(event(SpriteEvent::BUFFER_BEGIN));
    EXPECT_TRUE(s.isState(SpecialState::INPUT_BUFFER));
    u->handleAnimationEvent(event(SpriteEvent::BUFFER_END));
    EXPECT_FALSE(s.isState(SpecialState::INPUT_BUFFER));

    // A world without its battle scene has no map to darken (the cover
    // itself is tested with the scene).
    u->handleAnimationEvent(event(SpriteEvent::MAP_DARK_START));
    EXPECT_FALSE(b.world->isMapDark());
    u->handleAnimationEvent(event(SpriteEvent::MAP_DARK_END));
    EXPECT_FALSE(b.world->isMapDark());

    // Animation ends go to the state too, the last of a chain as message 5.
    u->handleAnimationEvent(event(SpriteEvent::ANIM_COMPLETE));
    u->handleAnimationEvent(event(SpriteEvent::ALL_ANIM_COMPLETE));
    // Comparing the whole list also shows that the buffer and map events in between sent no
    // message to the state.
    EXPECT_EQ(idle.ids,
              (std::vector<int>{zib::StateMessage::STUN_END, zib::StateMessage::ANIM_COMPLETE,
                                zib::StateMessage::ALL_ANIM_COMPLETE}));
}

// The amount comes from the running cast, so the same event does nothing before startAttack. With
// pct 0.2 and attack 5 it is 100 x 0.2 + 5 = 25, and 50 becomes 75. With pct -1 the sum is -95,
// which is dropped, leaving 50.
TEST(UnitEvents, AddHpHealsByTheCastAndNeverHurts) {
    struct Case {
        float pct;
        int attack;
        int hp;
    };
    // Of 100 max hp at 50: 100 x pct + attack.
    for (const Case c : {Case{0.2f, 5, 75}, Case{-1.0f, 5, 50}, Case{0.0f, 0, 50}}) {
        SkillData data = skillRecord(1, "hit0");
        Battle b;
        FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
        u->hp = 50;
        u->handleAnimationEvent(event(SpriteEvent::ADD_HP));
        EXPECT_EQ(u->hp, 50) << "no cast, no heal";
        data.attack = c.attack;
        data.attackPct = c.pct;
        u->addSkill(zib::Skill::makeSkill(&data));
        u->changeState(zib::STATE_ATTACK);
        u->startAttack(u->getSkill(1));
        u->handleAnimationEvent(event(SpriteEvent::ADD_HP));
        EXPECT_EQ(u->hp, c.hp) << c.pct << " " << c.attack;
    }
}

// Without the flag the step gives both id and place: facing left, x is 300 - 40 = 260 and y is 95
// + 90 = 185, and the text "7" is not used. With the flag the text is added to the step's id, 301
// + 5 = 306, an empty text adds 0, and the place is the origin. A step id of 0 without the flag
// casts nothing.
TEST(UnitEvents, ProjectilesTakeTheStepsIdAndPlace) {
    struct Case {
        int flags, stepProjectile;
        const char* text;
        const char* cast;  // "" none
    };
    // The unit stands at (300, 95) facing left; the step's offset is (40, 90).
    const Case cases[] = {
        {0, 301, "7", "projectile 301 at (260, 185, 0)"},
        {0, 0, "7", ""},
        {zib::Skill::FLAG_PROJECTILE_FROM_TEXT, 301, "5", "projectile 306 at (0, 0, 0)"},
        {zib::Skill::FLAG_PROJECTILE_FROM_TEXT, 301, "", "projectile 301 at (0, 0, 0)"},
    };
    for (const Case& c : cases) {
        SkillData data = skillRecord(1, "hit0");
        Battle b;
        FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
        u->setFacing(-1);
        // Sent before the unit has a cast. The check after startAttack then covers two things:
        // this event made no projectile, and starting the attack makes none by itself.
        u->handleAnimationEvent(event(SpriteEvent::PROJECTILE, c.text));
        data.flags = c.flags;
        data.steps[0].projectile = c.stepProjectile;
        data.steps[0].projectilex = 40;
        data.steps[0].projectiley = 90;
        u->addSkill(zib::Skill::makeSkill(&data));
        u->changeState(zib::STATE_ATTACK);
        u->startAttack(u->getSkill(1));
        EXPECT_TRUE(projectilesCast(b).empty()) << "nothing without a cast";
        u->handleAnimationEvent(event(SpriteEvent::PROJECTILE, c.text));
        const auto cast = projectilesCast(b);
        // The empty expectation needs its own branch, since searching for an empty string succeeds
        // in any line.
        if (std::string(c.cast).empty()) {
            EXPECT_TRUE(cast.empty()) << c.text;
        } else {
            ASSERT_EQ(cast.size(), 1u) << c.text;
            EXPECT_NE(cast[0].find(c.cast), std::string::npos) << cast[0];
        }
    }
}

TEST(UnitEvents, BlinkCenterGoesToTheGroundCentreOfTheView) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    u->setFacing(-1);
    // The view's ground centre: half a view right of the camera, at the
    // middle of the world's depth range.
    zib::Camera* camera = b.world->getCamera();
    // The camera's x is worked out from the width of the view, so the centre lies at 640 whatever
    // that width is.
    camera->setPos(640.0f - camera->getViewWidth() / 2.0f, 0.0f);
    const float depth = (b.world->minZ() + b.world->maxZ()) / 2.0f;
    // The unit is already in a forced stance, so the checks below show that the event replaces
    // HELD with BLINK and does not wait for it to end.
    u->getPhysics()->setForcedStance(UnitPhysics::HELD);
    u->handleAnimationEvent(event(SpriteEvent::BLINK_CENTER));
    EXPECT_EQ(u->getFacing(), 1);
    EXPECT_EQ(u->getPhysics()->getForcedStance(), UnitPhysics::BLINK);
    EXPECT_FLOAT_EQ(u->getPhysics()->blinkX, 640.0f);
    EXPECT_FLOAT_EQ(u->getPhysics()->blinkY, 0.0f);
    // The target lies 100 beyond the middle of the depth range, not on it.
    EXPECT_FLOAT_EQ(u->getPhysics()->blinkZ, depth + 100.0f);
    EXPECT_EQ(u->getCurAnimName(), "blink");
}

TEST(UnitEvents, AddEffectPlaysOnTheUnit) {
    Battle b;
    FrameUnit* u = b.spawn(zib::Object::MOB, 300, 95);
    zib::ResourceManager::instance().loadSkelData("fx_test", bodySkeleton(), -1);
    // The text is a skeleton name and an animation name divided by a bar; the skeleton must be in
    // the store under that name, which the line above sees to.
    u->handleAnimationEvent(event(SpriteEvent::ADD_EFFECT, "fx_test|stand_1"));
    EXPECT_EQ(u->getSprite()->runningEffectCount(), 1u);
    u->handleAnimationEvent(event(SpriteEvent::ADD_EFFECT, "missing|stand_1"));
    EXPECT_EQ(u->getSprite()->runningEffectCount(), 1u) << "a skeleton the store lacks";
    // The running effect is removed before the skeleton data it was built from is released.
    u->getSprite()->clearEffect(true);
    zib::ResourceManager::instance().releaseSkelData("fx_test");
}

}  // namespace
}  // namespace unit_test
