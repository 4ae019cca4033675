/*
 * Builds a mob's picture and keeps its hit-point bar and count-down in step with it. initHpBar
 * makes the bar detached, the first updateHpBar that finds a scene attaches it, and from then on
 * update moves it frame by frame. The count-down is a child of this node and moves along by
 * itself. Both take their place from hpBarOffset_, so initHpBar has to run before either is shown.
 * A boss gets no bar, so the methods that touch the bar check for null first.
 */
#include "unit/mob_sprite.h"

#include "data/resource_manager.h"
#include "engine/core/engine.h"
#include "engine/nodes/char_map_label.h"
#include "engine/render/texture.h"
#include "engine/render/texture_store.h"
#include "gui/hp_bar.h"
#include "skeleton/skeleton_node.h"
#include "unit/player_sprite.h"
#include "unit/sp.h"
#include "unit/unit.h"
#include "util/utils.h"
#include "world/game_scene.h"

namespace zib {

namespace {

constexpr float kBarScaleX = 0.65f;
constexpr float kBarScaleY = 0.5f;
// The bar stands this far behind the way the mob faces.
constexpr float kBarBehind = 20.0f;
// Cells of the digits picture when its size says nothing.
constexpr int kCountDownCellWidth = 51;
constexpr int kCountDownCellHeight = 65;

}  // namespace

MobSprite* MobSprite::createWithName(const std::string& name, int skin, float scale, Unit* unit) {
    return createFor<MobSprite>(unit, name, skin, scale);
}

MobSprite* MobSprite::createWithData(SkeletonDataPtr data, float scale, Unit* unit,
                                     const std::string& skinName) {
    return createFor<MobSprite>(unit, std::move(data), scale, skinName);
}

MobSprite::MobSprite() = default;

MobSprite::~MobSprite() {
    // The bar lives on the battle layer; it goes with the mob's display.
    if (hpBar_) hpBar_->removeFromParent();
    hpBar_ = nullptr;
    countdown_ = nullptr;
}

bool MobSprite::init(SkeletonDataPtr data, float scale, const std::string& skinName) {
    if (!GameNode::init()) return false;
    prepareMainUnit(std::move(data), scale);
    if (!skinName.empty()) setSkin(skinName);
    selfUpdate();
    return true;
}

void MobSprite::setFacing(int facing) {
    UnitSprite::setFacing(facing);
    // The bar sits on the battle layer, never mirrored; the count-down is a
    // child of this mirrored node and takes the mirror back.
    if (hpBar_) hpBar_->setScaleX(kBarScaleX);
    // The two x scales multiply: under a parent at -1, a child at -0.65 comes out at +0.65, so the
    // digits read left to right.
    if (countdown_) countdown_->setScaleX(scaleX() < 0.0f ? -kBarScaleX : kBarScaleX);
}

void MobSprite::initHpBar() {
    if (unit_ && unit_->isBoss()) return;
    hpBarOffset_ = {0.0f, 0.0f};
    if (skel::Bone* bone = findBone("hptgr")) {
        // Bone positions are in skeleton units. A bone at y 200 on a unit of scale 0.5 puts the
        // bar 100 above the mob's origin.
        const float s = unit_ ? unit_->scale : scale_;
        hpBarOffset_ = {bone->worldX * s, bone->worldY * s};
    }
    // A second call replaces the bar, so the old one has to leave its layer before the pointer to
    // it is lost.
    if (hpBar_) hpBar_->removeFromParent();
    hpBar_ = HpBar::createWithFile("Battle/mobHpBar.png", "Battle/mobBarBack.png");
    if (!hpBar_) return;
    hpBar_->setScale(kBarScaleX, kBarScaleY);
    hpBar_->setStaticPercent(100.0f);
}

void MobSprite::updateHpBar(float percent) {
    if (!hpBar_) return;
    // Having no parent marks a bar that was never shown. Without a scene it stays detached, still
    // takes the percent below, and the next call tries again.
    if (!hpBar_->parent() && unit_) {
        if (GameScene* world = unit_->getScene()) {
            world->addUnitHpBar(hpBar_.get());
            hpBar_->setPosition(unit_->getPositionX() + hpBarOffset_.x,
                                unit_->getPositionY() + hpBarOffset_.y);
        }
    }
    hpBar_->setStaticPercent(percent);
}

void MobSprite::setVisibleHpBar(bool visible) {
    if (hpBar_) hpBar_->setVisible(visible);
}

void MobSprite::update(float dt) {
    UnitSprite::update(dt);
    if (!hpBar_ || !hpBar_->parent() || !unit_) return;
    const float facing = static_cast<float>(unit_->getFacing());
    // With the mob at x 300, facing 1 and no bone offset, the bar stands at 280; with facing -1 it
    // stands at 320.
    hpBar_->setPosition(unit_->getPositionX() - facing * kBarBehind + hpBarOffset_.x,
                        unit_->getPositionY() + hpBarOffset_.y);
}

void MobSprite::updateCountDown(int n) {
    if (n < 0) {
        if (countdown_) countdown_->removeFromParent();
        countdown_ = nullptr;
        return;
    }
    if (!countdown_) {
        // The digits picture is shared with the combo counter, which reads
        // it in cells of 40 x 48; the count-down takes its cells from the
        // picture (ten digits across) so both read the same file right.
        eng::Texture* digits = eng::Engine::get().textures().addImage("Number/comNum.png");
        // A picture 400 wide and 48 high gives cells of 40 x 48. The constants serve when the size
        // is unusable or the texture did not load.
        countdown_ = digits ? eng::CharMapLabel::create(
                                  "", digits,
                                  digits->width() >= 10 ? digits->width() / 10 : kCountDownCellWidth,
                                  digits->height() > 0 ? digits->height() : kCountDownCellHeight, '0')
                            : eng::CharMapLabel::create("", "Number/comNum.png", kCountDownCellWidth,
                                                        kCountDownCellHeight, '0');
        if (!countdown_) return;
        // The position is relative to the mob's node, so unlike the bar it needs no work in
        // update.
        countdown_->setPosition(hpBarOffset_.x, hpBarOffset_.y + 5.0f);
        countdown_->setScale(0.5f);
        addChild(countdown_.get(), 11);
    }
    countdown_->setString(to_string(n));
}

void MobSprite::setShadowGLProgram(int shaderId) {
    UnitSprite::setShadowGLProgram(shaderId);
    // Only a count-down that exists at this moment takes the shader; an unknown id leaves its
    // program as it was.
    if (!countdown_) return;
    if (eng::ShaderProgram* program = ResourceManager::instance().getShader(shaderId))
        countdown_->setProgram(program);
}

void MobSprite::swapWeaponById(int weaponId) {
    if (!skeleton_) return;
    const std::string id = to_string(weaponId);
    if (skeleton_->setAttachment(PlayerSprite::SLOT_NAME_WEAPON, id) &&
        skeleton_->setAttachment(PlayerSprite::SLOT_NAME_WEAPON2, id))
        skeleton_->setAttachment(PlayerSprite::SLOT_NAME_SH, id);
}

void MobSprite::getDieEvent(std::string& out) {
    if (!skeleton_) return;
    // out keeps what the caller put in it when there is no skeleton or no such animation.
    if (const skel::Animation* die = skeleton_->skeletonData()->findAnimation(ANIM_NAME_DIE))
        sp::getDieSoundNames(*die, out);
}

}  // namespace zib
