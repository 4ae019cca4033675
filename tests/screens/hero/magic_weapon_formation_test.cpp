// The magic-weapon formation tab over the demo's archive 1, its layout on
// the menu scene and a host that makes the figures the way the screen does:
// the list of owned weapons, the moves between cells and positions, what
// they save and the taps that must do nothing.
#include "screens/hero/magic_weapon_formation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/consts.h"
#include "app/layout_lookup.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/core/scene.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "pet_screens_fixture.h"
#include "save/data_center.h"
#include "skeleton/skeleton_node.h"
#include "unit/base_sprite.h"
#include "unit/elves_sprite.h"
#include "unit/magic_weapon.h"
#include "unit/magic_weapon_manager.h"
#include "unit/sp.h"
#include "util/utils.h"

namespace {

using zib::ElvesSprite;
using zib::MagicWeaponFormation;
using zib::MagicWeaponManager;

// Demo weapons: 1001 Wealth Charm (4 atk, 2 def, 20 hp, 1 crit), 1002 Beast
// Bell (5, 3, 30, 1), 1004 Phoenix Feather (3, 5, 50, 0), 1005 Wolf Fang,
// 1006 Spirit Gourd; all with the skeleton "elves_wisp".
constexpr int kCharm = 1001;
constexpr int kBell = 1002;
constexpr int kFeather = 1004;
constexpr int kFang = 1005;
constexpr int kGourd = 1006;
// The layout's cells are 150 x 130 in a list 300 x 360.
constexpr float kCellW = 150;
constexpr float kCellH = 130;
// Two rows of cells take 260 and fit in the list's 360, while three rows take 390 and do not. That
// is why the layout test uses three weapons and then five.
constexpr float kListH = 360;

// The screen's side of the tab: its flags, the template's ids and the
// figure of a weapon in a holder.
class TestHost : public zib::MagicWeaponTabHost {
public:
    // The tab reads and sets this flag through the host, and the tests also write the field
    // directly, to stand for a screen that is busy or to cut a move short.
    bool isBusy() const override { return busy; }
    void setBusy(bool on) override { busy = on; }
    void setChanged() override { changed = true; }
    const std::vector<int>& weaponIds() const override { return ids; }
    // Finds or makes the one figure a holder may have, under the child name "icon", which figure()
    // below looks up too. When no figure can be made it returns null and leaves `created`
    // untouched, so the pointer has to be checked first.
    ElvesSprite* weaponFigure(eng::ui::Widget* holder, const std::string& skeleton, int colour,
                              float scale, bool& created) override {
        auto* figure = dynamic_cast<ElvesSprite*>(holder->getChildByName("icon"));
        if (figure) {
            // A reused figure may still be walking from a move that was cut short. Its actions end
            // here, so they cannot go on pulling it away from the centre set below.
            figure->stopAllActions();
            // The figure may come here after stopFigures() has held its pose, so its skeleton is
            // set to update itself again.
            if (skel::SkeletonNode* node = figure->getSkeleton()) node->selfUpdate();
            figure->playParticle(colour);
            // The walk back to the list leaves the figure mirrored with a negative x scale.
            // Without this line it would go on facing left in its cell.
            figure->setScaleX(1.0f);
            created = false;
        } else {
            figure = ElvesSprite::createWithData(
                zib::ResourceManager::instance().getSkeletonData(skeleton, -1, 0), colour, scale);
            if (!figure) return nullptr;
            zib::sp::setSpineSoundEvent(figure->getSkeleton());
            figure->setCascadeOpacityEnabled(true);
            holder->addChild(figure, 1, "icon");
            created = true;
        }
        // New and reused figures are both centred in their holder, so a cell 150 wide gives x =
        // 75, the kCellW / 2 the tests compare with.
        const eng::Size& size = holder->contentSize();
        figure->setPosition(size.width * 0.5f, size.height * 0.5f);
        return figure;
    }

    bool busy = false;
    bool changed = false;
    // The template's ids, read once the game runs.
    std::vector<int> ids;
};

// Fixture that starts each test with no owned weapon and every saved position at 0. A test then
// sets up weapons with own() and the manager, calls show() and works on the tab through the
// lookups below, which need show() to have succeeded.
class Formation : public pet_test::PetScreens {
protected:
    void SetUp() override {
        PetScreens::SetUp();
        app().onTeardown([] {
            zib::ResourceManager::instance().releaseSkelData("elves_wisp");
            zib::ResourceManager::instance().releaseAtlasData("elves_wisp.atlas");
        });
        // The ids are read here and not in TestHost's own initialiser, since the templates can be
        // read only after the base SetUp(). An empty list is a fatal failure, which keeps the test
        // body from running.
        host_.ids = zib::TemplateReader::getInstance()->getSortedTemplateId("MagicWeapenData");
        ASSERT_FALSE(host_.ids.empty());
        // The manager and the data centre are singletons that outlive a test, so weapons and
        // positions left by an earlier one are wiped before this one begins.
        weapons()->clear();
        for (int p = 0; p < MagicWeaponManager::POSITIONS; ++p)
            zib::DataCenter::instance()->setMagicWeaponPos(p, 0);
    }
    // The tab goes first because it works on widgets under root_. The layout is then taken off the
    // scene, which holds it as a child, before the last reference here is dropped. The base
    // TearDown() comes last.
    void TearDown() override {
        tab_.reset();
        // root_ is null when a test never called show() or the layout failed to load.
        if (root_) root_->removeFromParent();
        root_.reset();
        weapons()->clear();
        PetScreens::TearDown();
    }
    static MagicWeaponManager* weapons() { return MagicWeaponManager::instance(); }

    // The assertion leaves own() and not the calling test, so after a failed add the test runs on,
    // marked as failed, with the weapons added so far.
    void own(std::vector<int> ids) {
        for (int id : ids) ASSERT_NE(weapons()->addMagicWeaponReal(id), nullptr) << id;
    }
    // The tab built and shown over the menu, as the screen shows it.
    MagicWeaponFormation* show() {
        // Returns null when the layout cannot be loaded, so callers assert on the result. A second
        // call in the same test replaces root_ without detaching the old layout, so the caller has
        // to reset the tab and detach the layout first.
        root_ = zib::zccs::getCCSUICfg("SanCaiZhen.ExportJson");
        if (!root_) return nullptr;
        scene()->addChild(root_.get(), 1000);
        tab_ = std::make_unique<MagicWeaponFormation>(host_);
        tab_->initSelectPanel(widget(root_.get(), "GrpCenter"));
        // Building and filling are separate steps: initSelectPanel() binds the tab to the layout,
        // and updateSelectPanel() puts in the weapons and positions the manager holds at that
        // moment. Weapons therefore have to be owned and placed before show().
        tab_->updateSelectPanel();
        app().step();
        return tab_.get();
    }
    eng::ui::Widget* position(int i) const {
        return widget(root_.get(), "GrpSpin" + std::to_string(i));
    }
    eng::ui::ScrollPane* list() const {
        return eng::ui::findByName<eng::ui::ScrollPane>(root_.get(), "GrpElvesList");
    }
    eng::ui::Widget* cell(int id) { return tab_->getSelectItemUI(id); }
    // Gives null both for a holder without an "icon" child and for one whose child is something
    // else. The holder itself must not be null.
    static ElvesSprite* figure(const eng::Node* holder) {
        return dynamic_cast<ElvesSprite*>(holder->getChildByName("icon"));
    }
    std::string name(int i) const { return text(position(i), "TxtName"); }
    std::string skillLine(int i, int j) const {
        eng::ui::Widget* group = widget(root_.get(), "GrpSkillInfo" + std::to_string(i));
        return text(group, "TxtSkillInfo" + std::to_string(j));
    }
    // The four sums in the layout's order, which is attack, defence, health and crit, as shown
    // with their plus sign.
    std::vector<std::string> totals() const {
        std::vector<std::string> out;
        for (int k = 0; k < 4; ++k)
            out.push_back(text(widget(root_.get(), "PropObj" + std::to_string(k)), "TxtPropNum0"));
        return out;
    }
    // The positions as the manager holds them and as the save has them.
    std::vector<int> held() const {
        std::vector<int> out;
        for (int p = 0; p < MagicWeaponManager::POSITIONS; ++p)
            out.push_back(weapons()->getPositions().at(p));
        return out;
    }
    // Reads each position from the cached save document under "pos0" to "pos2". A missing
    // document, a missing key or a value that is not an integer gives -1, which keeps "not saved"
    // apart from 0, an empty position.
    std::vector<int> saved() const {
        std::vector<int> out;
        const zib::SaveDoc* doc =
            zib::DataCenter::instance()->getCacheDoc(zib::DataCenter::MAGIC_WEAPON);
        for (int p = 0; p < MagicWeaponManager::POSITIONS; ++p) {
            const std::string key = "pos" + std::to_string(p);
            // The order of the tests matters: the document is checked for null before it is used,
            // and a key is known to exist before its value is read.
            out.push_back(doc && doc->IsObject() && doc->HasMember(key.c_str()) &&
                                  (*doc)[key.c_str()].IsInt()
                              ? (*doc)[key.c_str()].GetInt()
                              : -1);
        }
        return out;
    }
    // Every companion figure under the tab's layout.
    int figuresShown() const { return countFigures(root_.get()); }
    // Counts the node itself and then everything below it, so a figure left behind anywhere in the
    // layout shows up as one too many.
    static int countFigures(const eng::Node* node) {
        int n = dynamic_cast<const ElvesSprite*>(node) ? 1 : 0;
        for (const eng::Node* child : node->children()) n += countFigures(child);
        return n;
    }
    // Long enough for a whole walk and the refresh at its end. Tests that interrupt a walk advance
    // 0.3 s first, which is still partway.
    void runMove() { app().advance(0.85); }

    // Declared before tab_, which is built on it. Members are destroyed in reverse order, so the
    // host outlives the tab even without the reset in TearDown().
    TestHost host_;
    eng::RefPtr<eng::ui::Widget> root_;
    std::unique_ptr<MagicWeaponFormation> tab_;
};

TEST_F(Formation, WithoutAWeaponTheListIsEmptyAtItsOwnHeightAndThePositionsAreBlank) {
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(list()->childCount(), 0u);
    // The inner container keeps the full 360 instead of shrinking to nothing, although no cell is
    // in it.
    EXPECT_FLOAT_EQ(list()->innerContainerSize().height, kListH);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(position(i)->tag(), 0);
        EXPECT_EQ(name(i), "");
        EXPECT_EQ(figure(position(i)), nullptr);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(skillLine(i, j), "");
    }
    EXPECT_EQ(totals(), (std::vector<std::string>{"+0", "+0", "+0", "+0"}));
    // A tap on an empty position does nothing.
    tapOn(position(0));
    EXPECT_FALSE(host_.busy);
    EXPECT_FALSE(host_.changed);
}

TEST_F(Formation, OwnedWeaponsFillTwoColumnsFromTheTopEachWithItsFigure) {
    struct Case {
        std::vector<int> owned;
        float inner;
    };
    // Three fit in the list's own height; five need three rows, more than it.
    for (const Case& c : {Case{{kCharm, kBell, kFeather}, kListH},
                          Case{{kCharm, kBell, kFeather, kFang, kGourd}, 3 * kCellH}}) {
        SCOPED_TRACE(c.owned.size());
        // Both cases run on the same fixture, so the three weapons of the first are dropped before
        // the five of the second are added.
        weapons()->clear();
        own(c.owned);
        ASSERT_NE(show(), nullptr);
        // The cells are measured from this height, as y runs upwards from the bottom edge. It is
        // also what the scroll check at the end uses: with five weapons the top is in view at 360
        // - 390 = -30, with three at 0.
        const float h = list()->innerContainerSize().height;
        EXPECT_FLOAT_EQ(h, c.inner);
        EXPECT_FLOAT_EQ(list()->innerContainerSize().width, list()->contentSize().width);
        ASSERT_EQ(list()->childCount(), c.owned.size());
        for (size_t m = 0; m < c.owned.size(); ++m) {
            eng::ui::Widget* w = cell(c.owned[m]);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->tag(), c.owned[m]);
            EXPECT_EQ(w->parent(), list()->innerContainer());
            // Rows count from 1 at the top. The fifth weapon has m = 4, so it is in row 3 at x = 0
            // and y = 390 - 390 = 0. The third of three has m = 2, so it is in row 2 at y = 360 -
            // 260 = 100.
            const float row = static_cast<float>(m / 2 + 1);
            EXPECT_FLOAT_EQ(w->position().x, static_cast<float>(m % 2) * kCellW) << m;
            EXPECT_FLOAT_EQ(w->position().y, h - row * kCellH) << m;
            ElvesSprite* f = figure(w);
            ASSERT_NE(f, nullptr);
            EXPECT_FLOAT_EQ(f->position().x, kCellW / 2);
            EXPECT_FLOAT_EQ(f->getSpriteScale(), 0.3f);
        }
        // Asked again, a weapon keeps its cell.
        EXPECT_EQ(cell(c.owned[0]), cell(c.owned[0]));
        EXPECT_EQ(list()->childCount(), c.owned.size());
        // The top is shown.
        EXPECT_FLOAT_EQ(list()->innerContainerPosition().y, kListH - h);
        // The next round's show() overwrites root_, so the old layout has to leave the scene here,
        // or it would stay there beneath the new one.
        tab_.reset();
        root_->removeFromParent();
    }
}

TEST_F(Formation, ACellTapWalksTheFigureToTheFirstFreePositionAndSavesIt) {
    own({kCharm, kBell, kFeather});
    ASSERT_NE(show(), nullptr);
    // The pointer is kept to prove that the same figure moves to the position, and not that one is
    // removed and another made.
    ElvesSprite* walker = figure(cell(kFeather));
    ASSERT_NE(walker, nullptr);
    // Taken before the tap, because the tap gives the figure a new parent and its local position
    // then belongs to another space. World coordinates are what the two can be compared in.
    const eng::Vec2 world = cell(kFeather)->convertToWorldSpace(walker->position());

    tapOn(cell(kFeather));
    // Placed and saved at once; the figure runs from where it stood.
    EXPECT_EQ(held(), (std::vector<int>{kFeather, 0, 0}));
    EXPECT_EQ(saved(), (std::vector<int>{kFeather, 0, 0}));
    EXPECT_TRUE(host_.busy);
    EXPECT_TRUE(host_.changed);
    EXPECT_EQ(figure(cell(kFeather)), nullptr);
    ASSERT_EQ(figure(position(0)), walker);
    EXPECT_EQ(walker->getSkeleton()->currentAnimationName(0), zib::BaseSprite::ANIM_NAME_RUN_2);
    const eng::Vec2 start = position(0)->convertToWorldSpace(walker->position());
    // The margin of 15 allows for a walk that has already begun when the position is read.
    EXPECT_NEAR(start.x, world.x, 15);
    EXPECT_NEAR(start.y, world.y, 15);
    // Taps while it walks are ignored.
    tapOn(cell(kCharm));
    EXPECT_EQ(held(), (std::vector<int>{kFeather, 0, 0}));

    runMove();
    EXPECT_FALSE(host_.busy);
    EXPECT_FLOAT_EQ(walker->position().x, position(0)->contentSize().width / 2);
    EXPECT_FLOAT_EQ(walker->position().y, position(0)->contentSize().height / 2);
    EXPECT_EQ(walker->getSkeleton()->currentAnimationName(0), zib::BaseSprite::ANIM_NAME_IDLE);
    // The tag, name and skill lines are written by the refresh at the end of the walk, so they can
    // be checked only after runMove(), unlike the manager's and the saved positions.
    EXPECT_EQ(position(0)->tag(), kFeather);
    EXPECT_EQ(name(0), "Phoenix Feather");
    // Its skill lines are the parts of the row's text for its colour.
    std::vector<std::string> lines;
    const eng::Value* skills = zib::MagicWeapon::getMagicWeaponData(kFeather)->find("skillDes0");
    zib::strsplit(skills ? skills->asString() : "", '|', lines);
    // Padding with empty strings makes a text of fewer than three parts expect blank lines, and
    // keeps the loop below inside the vector.
    lines.resize(3);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(skillLine(0, j), lines[j]) << j;
    EXPECT_EQ(figuresShown(), 3);

    // The first cell goes to the next free position.
    tapOn(cell(kCharm));
    runMove();
    EXPECT_EQ(held(), (std::vector<int>{kFeather, kCharm, 0}));
    EXPECT_EQ(saved(), (std::vector<int>{kFeather, kCharm, 0}));
    EXPECT_EQ(position(1)->tag(), kCharm);
    EXPECT_EQ(name(1), "Wealth Charm");
    auto* nameText = eng::ui::findByName<eng::ui::Text>(position(1), "TxtName");
    ASSERT_NE(nameText, nullptr);
    EXPECT_EQ(nameText->textColor(), zib::Consts::RGB[0]);
    // Feather 3/5/50/0 and Charm 4/2/20/1, both at level 1 and colour 0.
    EXPECT_EQ(totals(), (std::vector<std::string>{"+7", "+7", "+70", "+1"}));
    EXPECT_EQ(figuresShown(), 3);
}

TEST_F(Formation, ACellTapFillsTheGapAndWithEveryPositionTakenOnlyPrompts) {
    own({kCharm, kBell, kFeather, kFang});
    // Positions 0 and 2 are filled through the manager before the tab is shown, which leaves a gap
    // at 1. A tab that only appended after the last weapon would fail here.
    weapons()->setMagicWeapon(0, kCharm);
    weapons()->setMagicWeapon(2, kBell);
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(figure(cell(kCharm)), nullptr) << "a placed weapon's figure is on its position";
    ASSERT_NE(figure(position(2)), nullptr);

    tab_->selectListItem(cell(kFeather));
    runMove();
    EXPECT_EQ(held(), (std::vector<int>{kCharm, kFeather, kBell}));
    EXPECT_EQ(position(1)->tag(), kFeather);

    // The feather's move has set the flag, so it is cleared to show that the refused tap does not
    // set it again.
    host_.changed = false;
    const size_t promptsBefore = prompts().size();
    ElvesSprite* left = figure(cell(kFang));
    tab_->selectListItem(cell(kFang));
    EXPECT_EQ(prompts().size(), promptsBefore + 1);
    EXPECT_EQ(lastPrompt(), "All three positions are taken");
    EXPECT_EQ(held(), (std::vector<int>{kCharm, kFeather, kBell}));
    EXPECT_EQ(figure(cell(kFang)), left);
    EXPECT_FALSE(host_.busy);
    EXPECT_FALSE(host_.changed);
    // A cell whose figure is on a position answers nothing.
    tab_->selectListItem(cell(kCharm));
    EXPECT_EQ(prompts().size(), promptsBefore + 1);
}

TEST_F(Formation, APositionTapWalksTheFigureBackAndTheTotalsDrop) {
    own({kCharm, kBell});
    weapons()->setMagicWeapon(0, kCharm);
    weapons()->setMagicWeapon(1, kBell);
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(name(0), "Wealth Charm");
    // Charm and Bell together give 4 + 5, 2 + 3, 20 + 30 and 1 + 1. Once the charm has left, the
    // bell's own 5, 3, 30 and 1 remain.
    EXPECT_EQ(totals(), (std::vector<std::string>{"+9", "+5", "+50", "+2"}));
    ElvesSprite* walker = figure(position(0));
    ASSERT_NE(walker, nullptr);

    tapOn(position(0));
    // The bell stays on position 1: emptying a position does not move the later weapons up.
    EXPECT_EQ(held(), (std::vector<int>{0, kBell, 0}));
    EXPECT_EQ(saved(), (std::vector<int>{0, kBell, 0}));
    EXPECT_TRUE(host_.busy);
    EXPECT_TRUE(host_.changed);
    EXPECT_LT(walker->scaleX(), 0.0f) << "it faces left on its way back";
    // Ignored while it walks.
    tapOn(position(1));
    EXPECT_EQ(held(), (std::vector<int>{0, kBell, 0}));

    runMove();
    EXPECT_FALSE(host_.busy);
    EXPECT_EQ(figure(cell(kCharm)), walker);
    EXPECT_EQ(figure(position(0)), nullptr);
    EXPECT_FLOAT_EQ(walker->position().x, kCellW / 2);
    EXPECT_FLOAT_EQ(walker->scaleX(), 1.0f) << "the refresh turns it right again";
    EXPECT_EQ(position(0)->tag(), 0);
    EXPECT_EQ(name(0), "");
    for (int j = 0; j < 3; ++j) EXPECT_EQ(skillLine(0, j), "");
    EXPECT_EQ(totals(), (std::vector<std::string>{"+5", "+3", "+30", "+1"}));
    EXPECT_EQ(figuresShown(), 2);
}

TEST_F(Formation, TapsWhileTheScreenIsBusyAreIgnored) {
    own({kCharm, kBell});
    weapons()->setMagicWeapon(1, kBell);
    ASSERT_NE(show(), nullptr);
    // The flag is set without any move under way, so the taps are refused because of the host's
    // flag and not because of a walking figure.
    host_.busy = true;
    tapOn(cell(kCharm));
    tapOn(position(1));
    EXPECT_EQ(held(), (std::vector<int>{0, kBell, 0}));
    EXPECT_FALSE(host_.changed);
    EXPECT_NE(figure(cell(kCharm)), nullptr);
    EXPECT_NE(figure(position(1)), nullptr);
}

TEST_F(Formation, AMoveCutShortByClearingBusyLeavesOneFigurePerWeaponAfterTheRefresh) {
    own({kCharm, kBell});
    weapons()->setMagicWeapon(1, kBell);
    ASSERT_NE(show(), nullptr);

    // Out to a position: the end does nothing once busy is cleared.
    tab_->selectListItem(cell(kCharm));
    // The walk is still under way at 0.3 s. Clearing busy now is what the end of the walk finds
    // when it gets there.
    app().advance(0.3);
    host_.busy = false;
    runMove();
    EXPECT_EQ(name(0), "") << "no refresh at the end";
    ElvesSprite* out = figure(position(0));
    ASSERT_NE(out, nullptr);
    // The switch to the idle animation belongs to the end step that was skipped, so the figure
    // still runs on the spot.
    EXPECT_EQ(out->getSkeleton()->currentAnimationName(0), zib::BaseSprite::ANIM_NAME_RUN_2);

    // Back to the list, cut short too.
    tab_->selectEquipItem(position(1), 1);
    app().advance(0.3);
    host_.busy = false;
    runMove();
    ASSERT_NE(figure(position(1)), nullptr) << "still on its way";
    EXPECT_EQ(figure(cell(kBell)), nullptr);

    // Shown again: every weapon has one figure, where the manager says.
    tab_->updateSelectPanel();
    // Each tap changed the manager before its walk began, so both moves count although neither
    // came to its end: the charm is placed and the bell is back in the list.
    EXPECT_EQ(held(), (std::vector<int>{kCharm, 0, 0}));
    // The charm's figure already hangs on position 0 and is reused. The bell's was still on
    // position 1, so the refresh has to clear it there and leave one in the bell's cell.
    EXPECT_EQ(figure(position(0)), out);
    EXPECT_EQ(name(0), "Wealth Charm");
    EXPECT_EQ(figure(position(1)), nullptr);
    EXPECT_NE(figure(cell(kBell)), nullptr);
    EXPECT_EQ(figure(cell(kCharm)), nullptr);
    EXPECT_EQ(figuresShown(), 2);
}

TEST_F(Formation, APositionHoldingAWeaponWithoutACellIsRefreshedNotMoved) {
    // A saved position naming a weapon the hero does not own shows empty
    // and can be filled.
    own({kCharm});
    zib::DataCenter::instance()->setMagicWeaponPos(0, kGourd);
    // The gourd goes into the save and is then loaded, which is how the manager comes to hold a
    // weapon that is not owned. The check below confirms that loading keeps it.
    weapons()->loadDataBaseInfo();
    ASSERT_EQ(held(), (std::vector<int>{kGourd, 0, 0}));
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(position(0)->tag(), 0);
    EXPECT_EQ(name(0), "");
    EXPECT_EQ(totals(), (std::vector<std::string>{"+0", "+0", "+0", "+0"}));

    // A position tagged with a weapon the list has no cell for.
    position(2)->setTag(kGourd);
    // The manager holds 0 for this position, so the refresh puts the tag back to 0. No walk
    // starts, since there is no cell to walk to.
    tab_->selectEquipItem(position(2), 2);
    EXPECT_EQ(position(2)->tag(), 0);
    EXPECT_FALSE(host_.busy);
    EXPECT_FALSE(host_.changed);

    // Position 0 still holds 1006 in the manager, yet it counts as free because that weapon is not
    // owned, and the charm replaces it there.
    tab_->selectListItem(cell(kCharm));
    runMove();
    EXPECT_EQ(held(), (std::vector<int>{kCharm, 0, 0}));
    EXPECT_EQ(name(0), "Wealth Charm");
}

TEST_F(Formation, StoppedFiguresHoldTheirPoseUntilShownAgain) {
    own({kCharm, kBell});
    weapons()->setMagicWeapon(0, kBell);
    ASSERT_NE(show(), nullptr);
    // One figure on a position and one in a cell, so that stopping and restarting are checked for
    // both kinds of holder.
    std::vector<ElvesSprite*> figures = {figure(position(0)), figure(cell(kCharm))};
    for (ElvesSprite* f : figures) ASSERT_NE(f, nullptr);
    tab_->stopFigures();
    std::vector<double> times;
    // The time on the animation track is the measure of whether a figure still plays: ten frames
    // later it must be unchanged.
    for (ElvesSprite* f : figures) times.push_back(f->getSkeleton()->current(0)->trackTime());
    app().step(10);
    for (size_t k = 0; k < figures.size(); ++k)
        EXPECT_DOUBLE_EQ(figures[k]->getSkeleton()->current(0)->trackTime(), times[k]);
    // The refresh asks the host for each figure again, and weaponFigure() sets the reused skeleton
    // updating, so the track times grow from here.
    tab_->updateSelectPanel();
    app().step(10);
    for (size_t k = 0; k < figures.size(); ++k)
        EXPECT_GT(figures[k]->getSkeleton()->current(0)->trackTime(), times[k]);
}

}  // namespace
