/*
 * Draws a blessing from a lottery row, for cash or for free, and shows the running one with a
 * countdown. A draw passes from buyBuff to realBuyBuff, then to the drum animation, and ends in
 * onDrawn. With no blessing running the new one is recorded before the drum plays; otherwise it
 * waits in pendingBuff_ until the player replaces the old one or keeps it. drawing_ holds from the
 * start of the drum until resetInfo, and meanwhile blocks new draws, backToMain and redraws by the
 * clock event. updateBuffInfo begins with resetInfo, so a result must be shown after it, not
 * before.
 */
#include "screens/meta/npc_buy_panel.h"

#include "account/global_info.h"
#include "account/lotto_manager.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "data/buff_data.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "gui/action_caster.h"
#include "gui/layout_widget.h"
#include "hero/char_info.h"
#include "hero/char_records.h"
#include "platform/net_time.h"
#include "skeleton/skeleton_node.h"
#include "util/utils.h"

namespace zib {

namespace {

constexpr const char* kTag = "npcbuff";

CharRecords* records() {
    CharInfo* hero = GameContext::charInfo;
    return hero ? hero->getRecords() : nullptr;
}

// Id 0 stands for no buff and is not looked up.
const BuffData* buffOf(int id) {
    return id != 0 ? ResourceManager::instance().getBuffData(id) : nullptr;
}

}  // namespace

NpcBuyPanel* NpcBuyPanel::create(const std::string& param) {
    return createPanel<NpcBuyPanel>(param);
}

// Set here so that the values are in place before init runs.
NpcBuyPanel::NpcBuyPanel() {
    panelId_ = kPanelId;
    useFrame_ = false;
    closeMode_ = CLOSE_REMOVE;
}

// Undoes what updateBuffInfo and realBuyBuff may have started: the clock listener, whose callback
// captures this, and the last time request.
NpcBuyPanel::~NpcBuyPanel() {
    if (listening_) {
        if (eng::Engine* engine = eng::Engine::current())
            engine->eventHub().removeCustom(NetTime::kUpdateEvent, this);
    }
    if (netTicket_) GameContext::stopNetTime(netTicket_);
    ResourceManager& store = ResourceManager::instance();
    store.releaseSkelData(DRUM);
    store.releaseAtlasData(std::string(DRUM) + ".atlas");
}

bool NpcBuyPanel::init() {
    // A missing lottery id makes init fail before the base is set up, so no panel opens. A missing
    // layout is milder: the panel opens empty.
    if (openParam().empty()) {
        ENG_LOGW(kTag, "the buff lottery opened without a lottery id: not opened");
        return false;
    }
    if (!BasePanel::init()) return false;
    setName(kName);
    lottoId_ = to_int(openParam());
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW(kTag, "%s cannot be built: the buff lottery shows nothing", LAYOUT);
        return true;
    }
    addChild(root_);
    result_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpResult");
    if (result_) {
        result_->setTouchEnabled(true);
        result_->setVisible(false);
        resultName_ = getUIText(result_, "Txt1", true, 2);
        // Go by the handlers and not by the layout names: "BtnOk_1" takes the new blessing, while
        // "BtnReplace" keeps the running one.
        replaceButton_ = layout::find<eng::ui::Widget>(result_, LAYOUT, "BtnOk_1");
        keepButton_ = layout::find<eng::ui::Widget>(result_, LAYOUT, "BtnReplace");
        okButton_ = layout::find<eng::ui::Widget>(result_, LAYOUT, "BtnOk");
        if (replaceButton_)
            replaceButton_->addClickEventListener([this](eng::Ref*) {
                Audio::playEffect("BtnClick");
                // false means that the pending blessing is not recorded yet.
                buySuccessed(false);
            });
        if (keepButton_)
            keepButton_->addClickEventListener([this](eng::Ref*) {
                Audio::playEffect("BtnClose");
                // Keeping the old blessing only forgets the pending one. The price or the free
                // draw was already spent when the draw began.
                resetInfo();
            });
        if (okButton_)
            okButton_->addClickEventListener([this](eng::Ref*) {
                Audio::playEffect("BtnClick");
                resetInfo();
            });
    }
    if (auto* group = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpBuff")) {
        label_ = layout::find<eng::ui::Widget>(group, LAYOUT, "Txt4");
        countdown_ = getUIText(group, "Txt1", false, 0);
        name_ = getUIText(group, "Txt2", false, 0);
        price_ = getUIText(group, "Txt3", true, 2);
        // Remembers the price text of the layout, because the free text overwrites it and
        // updateBuffInfo has to restore it.
        if (price_) priceLayoutText_ = price_->string();
        txOutline(group, "TxtTitle", 2);
        if (auto* close = layout::find<eng::ui::Widget>(group, LAYOUT, "BtnClose")) {
            close->addTouchEventListener([this](eng::Ref* sender, eng::ui::TouchKind kind) {
                backHandler(sender, static_cast<int>(kind));
            });
        }
        if (auto* draw = layout::find<eng::ui::Widget>(group, LAYOUT, "Btn1"))
            draw->addClickEventListener([this](eng::Ref* sender) { buyBuff(sender); });
        if (auto* holder = layout::find<eng::ui::Widget>(group, LAYOUT, "GrpQianTong")) {
            drum_ = ResourceManager::instance().makeSkeletonAnimation(DRUM, 0);
            if (drum_) {
                const eng::Size& size = holder->contentSize();
                drum_->setPosition(size.width / 2, size.height / 2);
                holder->addChild(drum_);
            } else {
                ENG_LOGW(kTag, "no skeleton %s: draws end at once", DRUM);
            }
        }
    }
    // Needed while the server time is unknown, since updateBuffInfo then returns before it reads
    // the records.
    if (CharRecords* marks = records()) running_ = marks->getNpcBuffByState(0);
    updateBuffInfo();
    return true;
}

void NpcBuyPanel::buyBuff(eng::Ref* /*sender*/) {
    // A tap during a draw is dropped without even a sound.
    if (drawing_) return;
    Audio::playEffect("BtnClick");
    realBuyBuff();
}

void NpcBuyPanel::realBuyBuff() {
    CharRecords* marks = records();
    GlobalInfo* account = GameContext::globalInfo;
    if (!marks || !account) return;
    // This tap only asks for the time. Nothing is drawn when the answer comes; the player has to
    // tap again.
    if (GameContext::getNetTime(false) == 0) {
        const uint64_t ticket = GameContext::requestNetTime(nullptr, languageText(TEXT_NO_TIME));
        if (ticket) netTicket_ = ticket;
        return;
    }
    // Read once before anything is recorded, so that the charge follows the state at the moment of
    // the tap.
    const bool free = marks->isNpcBuffFree();
    if (!free && !account->checkCashEnough(PRICE, true)) return;
    const eng::ValueMap& row =
        TemplateReader::getInstance()->getTemplateById(TABLE, std::to_string(lottoId_));
    const int buff = LottoManager::lotto(row, "buff", "chance", 1);
    // The drawn id is checked before recording or paying, so a bad table row costs nothing.
    const BuffData* data = buffOf(buff);
    if (!data) {
        ENG_LOGW(kTag, "lottery %d drew buff %d, which does not exist: nothing drawn", lottoId_,
                 buff);
        return;
    }

    // Asked again because the blessing may have run out since the panel last looked. The answer
    // decides which of the two orders below applies.
    running_ = marks->getNpcBuffByState(0);
    if (!running_) {
        // Recording comes first here, so a failure leaves the player uncharged.
        running_ = marks->addCharNpcBuff(buff);
        if (!running_) {
            ENG_LOGW(kTag, "buff %d could not be recorded: nothing charged", buff);
            return;
        }
        // Recorded: now it is paid for.
        if (!free && !account->addCash(-PRICE, REASON_NPC_BUFF, true))
            ENG_LOGW(kTag, "buff %d recorded, but the price could not be taken", buff);
    } else {
        // Here payment comes first, as nothing is recorded until the player chooses. If it fails,
        // drawing_ is still false and the panel stays usable.
        if (!free && !account->addCash(-PRICE, REASON_NPC_BUFF, true)) return;
        // The free draw is spent on the draw, whichever blessing is kept.
        if (free) marks->useNpcBuffFreeDraw();
        // Never 0 at this point, because buffOf rejects 0. onDrawn relies on that to tell a choice
        // from a finished draw.
        pendingBuff_ = buff;
    }

    // Must be set before the drum starts, because onDrawn returns at once without it.
    drawing_ = true;
    if (resultName_) resultName_->setString(data->name);
    Audio::playEffect("chouqian");
    // Attached before the animation starts, so that its end cannot be missed.
    if (drum_) drum_->setCompleteListener([this](int, int) { onDrawn(); });
    if (!drum_ || !drum_->setAnimation(0, "play", false)) {
        // Nothing would ever end the draw otherwise.
        ENG_LOGW(kTag, "the drum has no \"play\": the draw ends at once");
        onDrawn();
    }
}

// Runs once for each draw: the listener is dropped here, and a call arriving after resetInfo finds
// drawing_ false.
void NpcBuyPanel::onDrawn() {
    if (!drawing_) return;
    if (drum_) drum_->setCompleteListener(nullptr);
    if (pendingBuff_ != 0)
        showResultPanel(RESULT_CHOOSE);
    else
        buySuccessed(true);
}

// Puts every part into the state without a blessing first and then fills in what the clock and the
// records allow, so each early return leaves a consistent picture.
void NpcBuyPanel::updateBuffInfo() {
    resetInfo();
    if (countdown_) {
        // Stops the earlier timer, since this method runs again after draws and clock updates.
        countdown_->unschedule(COUNTDOWN_KEY);
        countdown_->setString("");
    }
    if (label_) label_->setVisible(false);
    if (name_) name_->setString(languageText(TEXT_NO_BUFF));
    if (price_) price_->setString(priceLayoutText_);

    const int64_t now = GameContext::getNetTime(false);
    if (now == 0) {
        // The method may pass here many times while the time is unknown, but the listener is added
        // only once.
        if (!listening_) {
            listening_ = true;
            eng::Engine::get().eventHub().addCustom(
                NetTime::kUpdateEvent,
                [this](eng::EventCustom*) {
                    // A draw being shown (paid or pending) is not reset under
                    // the player.
                    if (!drawing_ && GameContext::getNetTime(false) != 0) updateBuffInfo();
                },
                this);
        }
        const uint64_t ticket = GameContext::requestNetTime(nullptr, languageText(TEXT_NO_TIME));
        if (ticket) netTicket_ = ticket;
        return;
    }
    CharRecords* marks = records();
    if (!marks) return;
    if (marks->isNpcBuffFree() && price_) price_->setString(languageText(TEXT_FREE));
    running_ = marks->getNpcBuffByState(0);
    // tick draws the first value immediately; the timer is started only if some time is left.
    if (!running_ || !tick()) return;
    if (countdown_) countdown_->schedule([this](float) { tick(); }, 1.0f, COUNTDOWN_KEY);
}

// Redraws the countdown and returns whether the blessing still runs. Start 1000 with a duration of
// 600 leaves 300 at time 1300; at 1600 the rest is 0, and the blessing is cleared from view. A
// buff without data counts as run out.
bool NpcBuyPanel::tick() {
    const BuffData* data = running_ ? buffOf(running_->buffId) : nullptr;
    const int64_t now = GameContext::getNetTime(false);
    const int64_t remaining =
        data ? running_->time + static_cast<int64_t>(data->lastTime) - now : 0;
    if (remaining > 0) {
        if (label_) label_->setVisible(true);
        if (name_) name_->setString(data->name);
        if (countdown_)
            countdown_->setString(makeTimeStr(static_cast<int>(remaining), false, true));
        return true;
    }
    if (countdown_) {
        countdown_->unschedule(COUNTDOWN_KEY);
        countdown_->setString("");
    }
    if (name_) name_->setString("");
    if (label_) label_->setVisible(false);
    // The records clear a blessing that has run out when they are asked.
    if (CharRecords* marks = records()) marks->getNpcBuffByState(0);
    // The pointer came from the records, which may just have cleared the blessing, so it is not
    // kept.
    running_ = nullptr;
    return false;
}

// Ends any draw, whether finished, kept or abandoned, and makes the panel ready for the next one.
void NpcBuyPanel::resetInfo() {
    drawing_ = false;
    pendingBuff_ = 0;
    if (result_) result_->setVisible(false);
    if (drum_) {
        // Removed before "idle" starts, so that the end of that animation is not taken for the end
        // of a draw.
        drum_->setCompleteListener(nullptr);
        drum_->setAnimation(0, "idle", false);
    }
}

// A choice offers replace and keep; any other kind offers only the OK button.
void NpcBuyPanel::showResultPanel(int kind) {
    if (!result_) return;
    result_->setVisible(true);
    const bool choose = kind == RESULT_CHOOSE;
    if (replaceButton_) replaceButton_->setVisible(choose);
    if (keepButton_) keepButton_->setVisible(choose);
    if (okButton_) okButton_->setVisible(!choose);
}

// With applied true the blessing was recorded in realBuyBuff and only the display is left to do.
// With false the player chose to replace, and the pending blessing is recorded now.
void NpcBuyPanel::buySuccessed(bool applied) {
    if (!applied) {
        CharRecords* marks = records();
        // pendingBuff_ has to be used before updateBuffInfo, which sets it back to 0.
        const NpcBuffData* taken = marks ? marks->addCharNpcBuff(pendingBuff_) : nullptr;
        if (taken)
            running_ = taken;
        else
            ENG_LOGW(kTag, "buff %d could not be taken", pendingBuff_);
    }
    updateBuffInfo();
    // Comes last because updateBuffInfo hides the result group. A replacement shows no second
    // result, as the player has just confirmed it.
    if (applied) showResultPanel(RESULT_DONE);
}

void NpcBuyPanel::backToMain() {
    // With a choice pending, the panel stays until the player replaces or keeps, so a draw already
    // paid for is not lost by leaving.
    if (drawing_) return;
    BasePanel::backToMain();
}

}  // namespace zib
