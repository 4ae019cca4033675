/*
 * Shows server rankings on fourteen boards and settles the player's display name before the first
 * request. A board is chosen by setting board_ and calling showRank, which takes the reply from
 * cache_ or asks the server; both ways end in onGetRank, which checks the body, updates the hero
 * and the texts, and fills the list. ready_ is false while a reply is awaited, and the tab
 * handlers ignore taps until it is true again. Row nodes are pooled in rows_ and moved between the
 * normal and the trial list, so each fill detaches them first. Without a usable name, init shows
 * the name entry instead, and the first request starts when that entry closes.
 */
#include "screens/meta/rank_panel.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

#include "account/global_info.h"
#include "app/audio.h"
#include "app/game_context.h"
#include "app/layout_lookup.h"
#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/format/json.h"
#include "engine/nodes/label.h"
#include "engine/platform/files.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "gui/battle_ui_layer.h"
#include "gui/layout_widget.h"
#include "hero/char_info.h"
#include "meta/prompt_tips.h"
#include "platform/net_call.h"
#include "save/data_center.h"
#include "util/utils.h"
#include "world/battle_scene.h"

namespace zib {

namespace {

constexpr const char* kTag = "rank";
// The model and function names identify the call both when showRank sends it and when the
// destructor releases its callback, so both places must use the same pair.
constexpr const char* kModel = "Rank";
constexpr const char* kFunc = "getRank";

// The order is the board numbering: board b sits at kTabs[b - 1], so "BtnFish" is board 4.
// thirdText picks its column by the same numbers, so reordering the names would put a tab over
// another board's data.
const char* const kTabs[] = {"BtnXiuWei", "BtnAchievement", "BtnLiuDao", "BtnFish"};
// Every member of a row the screen reads; each must be a string when present.
const char* const kRowMembers[] = {"id",     "clevel", "cname", "bs",  "achieve", "lunhuiHistroy",
                                   "diaoyu", "sl1",    "sl2",   "sl3", "sl4",     "sl5",
                                   "sl6",    "sl7",    "sl8",   "sl9", "sl10"};

// Cuts only the space character at both ends; inner spaces and tabs stay. A text of nothing but
// spaces comes back empty, which checkName then refuses as an empty name.
std::string trimSpaces(const std::string& text) {
    const size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    const size_t to = text.find_last_not_of(' ');
    return text.substr(from, to - from + 1);
}

// Any non-empty '|' piece of the list inside the name.
bool containsListed(const std::string& name, const std::string& list) {
    size_t from = 0;
    // The bound includes list.size() so that the piece after the last '|' is looked at too; with
    // an empty list the single piece is empty and skipped. For "ab||cd" the pieces are "ab", ""
    // and "cd", and the empty one must be skipped because find would report it in every name.
    while (from <= list.size()) {
        size_t bar = list.find('|', from);
        if (bar == std::string::npos) bar = list.size();
        const std::string_view piece(list.data() + from, bar - from);
        if (!piece.empty() && name.find(piece) != std::string::npos) return true;
        from = bar + 1;
    }
    return false;
}

// A name the request's fields and the server's rows can carry as it is.
bool carriable(const std::string& name) {
    // Bytes are tested one by one below, which works for UTF-8 because the bytes of a multi-byte
    // character are all 0x80 or above and can't be mistaken for '|' or a control character.
    if (!eng::utf8::isValid(name)) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '|') return false;
    return true;
}

// Reads an optional sign and the leading digits, and stops at the first other character: "12a"
// gives 12, "-5" gives -5, and "abc" or an empty text gives 0. Missing row members arrive here as
// empty texts and so count as 0.
int64_t toInt64(const std::string& text) {
    int64_t v = 0;
    bool any = false;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops before the multiplication could overflow, as signed overflow is undefined; the
        // digits read so far are the result.
        if (v > (INT64_MAX - 9) / 10) break;
        v = v * 10 + (text[i] - '0');
        any = true;
    }
    return any ? (negative ? -v : v) : 0;
}

// GetInt may only be called on a member that exists and holds an int, so onGetRank asks this first
// for each number it reads.
bool isIntMember(const rapidjson::Value& doc, const char* name) {
    auto it = doc.FindMember(name);
    return it != doc.MemberEnd() && it->value.IsInt();
}

}  // namespace

// ---- A row ---------------------------------------------------------------

RankListItemUI* RankListItemUI::create(eng::ui::Widget* layout) {
    // The nothrow form gives null instead of throwing. A row whose setup fails is deleted
    // directly, since it has not yet been handed to the autorelease pool.
    auto* row = new (std::nothrow) RankListItemUI();
    if (!row) return nullptr;
    if (!row->initWithLayout(layout)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool RankListItemUI::initWithLayout(eng::ui::Widget* layout) {
    if (!layout || !eng::Node::init()) return false;
    setName("RankListItemUI");
    // The layout is a clone of a shared template, so its visibility and position are set here
    // rather than taken over. The row then takes the layout's size as its own.
    layout->setVisible(true);
    layout->setPosition({0, 0});
    addChild(layout);
    layout_ = layout;
    setContentSize(layout->contentSize());
    rank_ = layout::find<eng::ui::Text>(layout, RankPanel::ROW_LAYOUT, "TxtRank");
    name_ = layout::find<eng::ui::Text>(layout, RankPanel::ROW_LAYOUT, "TxtName");
    level_ = layout::find<eng::ui::Text>(layout, RankPanel::ROW_LAYOUT, "TxtLevel");
    des_ = layout::find<eng::ui::Text>(layout, RankPanel::ROW_LAYOUT, "TxtDes");
    badge_ = layout::find<eng::ui::Widget>(layout, RankPanel::ROW_LAYOUT, "ImgRank");
    for (eng::ui::Text* text : {rank_, name_, level_, des_})
        if (text) text->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
    BasePanel::txOutline(layout, "TxtLevel1", 2);
    return true;
}

void RankListItemUI::updateView(const RankItemData& data) {
    // The frame is set on each update because rows are reused for other places and boards. Index 0
    // gives "Rank/back1.png" and the text "1", index 2 gives "Rank/back3.png", and index 3 falls
    // back to the plain "Rank/back.png".
    if (auto* image = dynamic_cast<eng::ui::Image*>(badge_)) {
        const std::string frame = data.index >= 0 && data.index <= 2
                                      ? "Rank/back" + std::to_string(data.index + 1) + ".png"
                                      : std::string("Rank/back.png");
        image->loadTexture(frame, eng::ui::ResType::Frame);
    }
    if (rank_) rank_->setString(std::to_string(data.index + 1));
    if (name_) name_->setString(data.name);
    if (level_) level_->setString(data.level);
    if (des_) des_->setString(data.third);
}

// ---- The panel -------------------------------------------------------------

RankPanel::~RankPanel() {
    // The pending request's callback captures this panel, so it has to be released here; a reply
    // arriving later would otherwise run on a destroyed object.
    NetCall::releaseCallback(kModel, kFunc);
    // Gives back the reference onGetRank took for each pooled row. Rows not in a list at the
    // moment are held by that reference alone.
    for (RankListItemUI* row : rows_) row->release();
    rows_.clear();
    if (rowTemplate_) rowTemplate_->release();
    rowTemplate_ = nullptr;
}

bool RankPanel::init() {
    if (!BasePanel::init()) return false;
    // Not setName(bool), the name entry's answer.
    eng::Node::setName(kName);
    cache_.clear();

    // The template is never added to the node tree, so the retain is what keeps it alive for
    // cloning until the destructor.
    rowTemplate_ = zccs::getCCSUICfg(ROW_LAYOUT);
    if (rowTemplate_) rowTemplate_->retain();
    root_ = zccs::getCCSUICfg(LAYOUT);
    if (!root_) {
        ENG_LOGW(kTag, "%s cannot be built: the leaderboard shows nothing", LAYOUT);
        // Init still succeeds without the layout: the panel opens empty, and since neither the
        // handlers nor the first request are set up, nothing is asked of the server.
        return true;
    }
    addChild(root_, 2);

    nameEntry_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "Grp1");
    if (auto* ok = layout::find<eng::ui::Widget>(nameEntry_, LAYOUT, "BtnOk"))
        ok->addClickEventListener([this](eng::Ref*) { setName(true); });
    if (auto* cancel = layout::find<eng::ui::Widget>(nameEntry_, LAYOUT, "BtnClose"))
        cancel->addClickEventListener([this](eng::Ref*) { setName(false); });
    nameField_ = layout::find<eng::ui::TextInput>(nameEntry_, LAYOUT, "TxtName");
    if (nameEntry_) nameEntry_->setVisible(false);

    center_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpCenter");
    // b is captured by value, so each button keeps its own board number.
    for (int b = 1; b <= 4; ++b) {
        if (auto* button = layout::find<eng::ui::Widget>(center_, LAYOUT, kTabs[b - 1]))
            button->addClickEventListener([this, b](eng::Ref*) { selectRank(b); });
    }
    if (auto* trial = layout::find<eng::ui::Widget>(center_, LAYOUT, "BtnTrial"))
        trial->addClickEventListener([this](eng::Ref*) { selectTrialRank(1); });
    for (const char* name : {"TxtMyRank1", "TxtMyRank2", "TxtID", "TxtName"})
        getUIText(center_, name, true, 2);
    list_ = layout::find<eng::ui::ScrollPane>(center_, LAYOUT, "PlayerList");
    trial_ = layout::find<eng::ui::Widget>(root_, LAYOUT, "GrpTrial");
    trialList_ = layout::find<eng::ui::ScrollPane>(trial_, LAYOUT, "PlayerList_1");
    for (eng::ui::ScrollPane* list : {list_, trialList_}) {
        if (!list) continue;
        list->setDirection(eng::ui::ScrollDirection::Vertical);
        list->setClippingEnabled(true);
        list->setSwallowTouches(true);
    }
    // The ten level buttons pass 1 to 10; selectTrialRank turns these into boards 5 to 14.
    for (int n = 1; n <= 10; ++n) {
        auto* level = layout::find<eng::ui::Widget>(trial_, LAYOUT, "BtnLevel" + std::to_string(n));
        if (level) level->addClickEventListener([this, n](eng::Ref*) { selectTrialRank(n); });
    }
    if (trial_) trial_->setVisible(false);

    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    font.fontSize = 40;
    loading_ = eng::Label::createWithTTF(font, "loading...", eng::TextHAlignment::Center, 0);
    if (loading_) {
        loading_->enableOutline(eng::Color4B(0, 0, 0, 255), 2);
        loading_->setAnchorPoint({0.5f, 0.5f});
        // The centre of the visible area is converted into the panel's own coordinates, because
        // the label is the panel's child and not the layout's.
        loading_->setPosition(convertToNodeSpace(VisibleRect::center()));
        loading_->setVisible(false);
        addChild(loading_, 3);
    }

    board_ = 1;
    CharInfo* hero = GameContext::charInfo;
    playerName_ = hero ? hero->cname() : std::string();
    // A stored name the request could not carry is asked for again.
    if (!playerName_.empty() && !carriable(playerName_)) playerName_.clear();
    eng::ui::Text* shownName = getUIText(center_, "TxtName", false, 0);
    // With a name the first request goes out at once. Without one it waits for closeNameEntry,
    // which both answers of the name entry reach.
    if (!playerName_.empty()) {
        if (shownName) shownName->setString(playerName_);
        showRank();
    } else {
        if (shownName) shownName->setString("-");
        if (nameEntry_) nameEntry_->setVisible(true);
        // The half-transparent mask lies over the centre group and swallows touches, so the tabs
        // can't be used while the name is being entered. It is scaled to 1.5 times the visible
        // size to reach past the edges.
        auto* mask = eng::ui::Panel::create();
        if (mask && center_) {
            mask->setName("NameMask");
            mask->setBackGroundColorType(eng::ui::BackgroundColorType::Solid);
            mask->setBackGroundColor(eng::Color3B{255, 255, 255});
            mask->setBackGroundColorOpacity(100);
            mask->setContentSize(VisibleRect::getVisibleRect().size);
            mask->setScale(1.5f);
            mask->setTouchEnabled(true);
            mask->setSwallowTouches(true);
            center_->addChild(mask, 3);
            mask_ = mask;
        }
        // Lifts the layout while the name is asked for; closeNameEntry sets it back to 2, the
        // order it was added with above.
        root_->setLocalZOrder(11);
    }
    if (eng::ui::Text* id = getUIText(center_, "TxtID", false, 0))
        id->setString(hero && hero->cid() > 0 ? std::to_string(hero->cid()) : "-");
    return true;
}

void RankPanel::backToMain() {
    // On this channel, going back while the name entry is open counts as its cancel button: the
    // entry closes, the ranking is asked for and the panel stays. Otherwise the panel closes as
    // usual.
    if (GameContext::channelDes == "brindo" && isNameEntryShown()) {
        setName(false);
        return;
    }
    BasePanel::backToMain();
}

bool RankPanel::isNameEntryShown() const {
    return nameEntry_ && nameEntry_->isVisible();
}

// Runs the cheap checks first and reads the word file only for a name that passes them. The first
// reason found is returned, so a name that is both too long and listed reports the length. With a
// limit of 15, a length of 14 is the longest accepted.
int RankPanel::checkName(const std::string& name) {
    if (name.empty()) return TEXT_EMPTY_NAME;
    if (strLength(name) >= MAX_NAME_LENGTH) return TEXT_TOO_LONG;
    if (!carriable(name)) return TEXT_BAD_WORD;
    eng::Engine* engine = eng::Engine::current();
    const eng::ValueMap words = engine ? engine->files().readValueMap(WORDS) : eng::ValueMap();
    // A missing or non-text entry becomes an empty list, which containsListed matches with
    // nothing.
    auto listOf = [&words](const char* key) {
        const eng::Value* v = words.find(key);
        return v && v->isString() ? v->asString() : std::string();
    };
    if (containsListed(name, listOf("badWord"))) return TEXT_BAD_WORD;
    if (containsListed(name, listOf("specialWord"))) return TEXT_SPECIAL_WORD;
    return 0;
}

std::string RankPanel::rankArgs(int board, const std::string& name) {
    CharInfo* hero = GameContext::charInfo;
    GlobalInfo* account = GameContext::globalInfo;
    DataCenter* dc = DataCenter::instance();
    int tower = 0;
    // The tower floor comes from the saved character data and stays 0 when that document is
    // missing or not an object.
    if (SaveDoc* doc = dc->getCharCacheDoc(DataCenter::CHAR_LUNHUI); doc && doc->IsObject())
        tower = DataCenter::getSaveInt(*doc, "historytop");
    const std::string& version = GameContext::versionDes;
    // Keeps the version from one character before its first dot, so "v1.4" is sent as "1.4". A
    // version without a dot, or starting with one, is sent whole.
    const size_t dot = version.find('.');
    const std::string shortVersion =
        dot == std::string::npos ? version : version.substr(dot == 0 ? 0 : dot - 1);
    // The fields have no names, only positions: twelve values here and ten trial times below make
    // the 22 of FIELDS. Adding, dropping or moving one shifts what the receiver reads.
    std::vector<std::string> f;
    f.push_back(std::to_string(hero ? hero->cid() : 0));
    f.push_back(name);
    f.push_back(std::to_string(hero ? hero->getLevel() : 0));
    f.push_back(std::to_string(hero ? hero->power() : 0));
    f.push_back(std::to_string(account ? account->getAchievePoint() : 0));
    f.push_back(std::to_string(tower));
    f.push_back(std::to_string(board));
    f.push_back(std::to_string(account ? account->getFishingScore() : 0));
    f.push_back(std::to_string(account ? account->getMoney() : 0));
    f.push_back(std::to_string(account ? account->getCash() : 0));
    f.push_back(shortVersion);
    f.push_back(GameContext::channelDes);
    // A level without a time (the store says -1) sends 0.
    for (int level = FIRST_TRIAL_LEVEL; level < FIRST_TRIAL_LEVEL + 10; ++level) {
        // Times are sent as whole milliseconds, so 12.5 seconds becomes 12500; thirdText divides
        // the rows' values by 1000 in return.
        const float seconds = dc->getTrialResultTime(level);
        f.push_back(std::to_string(seconds > 0 ? static_cast<int64_t>(seconds * 1000) : 0));
    }
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) {
        if (i) out += '|';
        out += f[i];
    }
    return out;
}

void RankPanel::showRank() {
    if (loading_) loading_->setVisible(true);
    // Cleared before either path, since onGetRank sets it again; clearing it after a cached reply
    // had been shown would leave the tabs dead.
    ready_ = false;
    if (auto it = cache_.find(board_); it != cache_.end()) {
        // A cached body takes the same way as a fresh one, with code 0, so the hero's values, the
        // texts and the rows are all set for this board again.
        const std::string body = it->second;
        onGetRank(0, body);
    } else {
        ENG_LOGI(kTag, "board %d: asking the server", board_);
        NetCall::call(kModel, kFunc, rankArgs(board_, playerName_),
                      [this](int code, const std::string& body) { onGetRank(code, body); });
    }
    // Marks the new tab at once, while a reply is still on its way; onGetRank returns early on a
    // failure and would not do it.
    updateButtonState();
}

eng::ui::Widget* RankPanel::tab(int board) const {
    // Any number outside 1 to 4 yields the trial tab, which stands for all ten trial boards.
    if (board >= 1 && board <= 4)
        return layout::find<eng::ui::Widget>(center_, LAYOUT, kTabs[board - 1]);
    return layout::find<eng::ui::Widget>(center_, LAYOUT, "BtnTrial");
}

void RankPanel::updateButtonState() {
    if (!center_) return;
    for (int b = 1; b <= 5; ++b) {
        eng::ui::Widget* button = tab(b);
        if (!button) continue;
        // Slot 5 is lit for every board from 5 to 14, the others only for their own number. White
        // leaves the button's colours as they are and grey darkens it.
        const bool current = b == 5 ? isTrialRank(board_) : board_ == b;
        button->setColor(current ? eng::Color3B{255, 255, 255} : eng::Color3B{128, 128, 128});
    }
}

void RankPanel::selectRank(int board) {
    // The ready_ test is more than a guard against double taps: onGetRank files the reply under
    // the current board_, so changing the board during a request would cache one board's rows as
    // another's.
    if (board == board_ || !ready_) return;
    Audio::playEffect("BtnChoose");
    board_ = board;
    showRank();
}

void RankPanel::selectTrialRank(int n) {
    // Held back during a request for the same reason as selectRank. Choosing the level already
    // shown is allowed here and simply shows it again.
    if (!ready_ || n < 1 || n > 10) return;
    for (int k = 1; k <= 10; ++k)
        if (auto* level =
                eng::ui::findByName<eng::ui::Widget>(trial_, "BtnLevel" + std::to_string(k)))
            level->setOpacity(k == n ? 255 : 155);
    // Trial boards follow the four normal ones: level 1 is board 5 and level 10 is board 14.
    board_ = n + 4;
    showRank();
}

void RankPanel::setName(bool confirm) {
    Audio::playEffect("BtnClick");
    if (confirm) {
        const std::string name = trimSpaces(nameField_ ? nameField_->string() : std::string());
        // A refused name leaves the entry open with its text, so the player can correct it;
        // playerName_ is not touched.
        if (const int refused = checkName(name)) {
            castLanguageTip(refused);
            return;
        }
        playerName_ = name;
    } else {
        // Cancelling still leads to the ranking: the request goes out with an empty name field and
        // the panel shows "-".
        playerName_.clear();
        castLanguageTip(TEXT_NO_NAME);
    }
    closeNameEntry();
}

void RankPanel::closeNameEntry() {
    if (mask_) mask_->removeFromParent();
    // Removal from the parent may free the mask, so the pointer must not outlive it.
    mask_ = nullptr;
    if (root_) root_->setLocalZOrder(2);
    if (nameEntry_) nameEntry_->setVisible(false);
    showRank();
}

// Picks the last column by board_, so it must run while board_ is still the board the row belongs
// to. A member the row lacks reads as empty.
std::string RankPanel::thirdText(const std::map<std::string, std::string>& row) const {
    auto member = [&row](const std::string& name) {
        auto it = row.find(name);
        return it == row.end() ? std::string() : it->second;
    };
    if (board_ == 2) return member("achieve");
    if (board_ == 3) {
        // Floors map to level templates by offset: floor 12 looks up "31012". Above floor 180
        // there is no such lookup and a fixed text is shown.
        const int64_t floor = toInt64(member("lunhuiHistroy"));
        if (floor > TOWER_LAST_FLOOR) return languageText(TEXT_TOWER_TOP);
        const eng::ValueMap& level = TemplateReader::getInstance()->getTemplateById(
            "levelDescData", std::to_string(TOWER_LEVEL_BASE + floor));
        const eng::Value* name = level.find("name");
        return name && name->isString() ? name->asString() : std::string();
    }
    if (board_ == 4) return member("diaoyu");
    if (isTrialRank(board_)) {
        // Board 5 reads "sl1" and board 14 reads "sl10". The value is in milliseconds, so 12500 is
        // formatted as 12.5 seconds.
        const int64_t ms = toInt64(member("sl" + std::to_string(board_ - 4)));
        return makeTimeMilStr(static_cast<float>(static_cast<double>(ms) / 1000.0));
    }
    return member("bs");
}

void RankPanel::onGetRank(int code, const std::string& body) {
    if (loading_) loading_->setVisible(false);
    // Set before the checks, so a failed or malformed reply also leaves the tabs usable.
    ready_ = true;
    if (code != 0) {
        castLanguageTip(TEXT_FAILED);
        return;
    }
    // The whole reply is checked before anything of it is kept or shown.
    rapidjson::Document doc;
    rapidjson::Document list;
    // The ranking is wrapped twice: "list" is a string that itself holds JSON, so it is parsed on
    // its own and must turn out to be an array. The order of the tests matters, as each one makes
    // the next access valid.
    const bool good =
        eng::json::parse(body, doc, NetCall::kMaxReplyBytes) && doc.IsObject() &&
        isIntMember(doc, "cid") && isIntMember(doc, "rank") && isIntMember(doc, "giftFlag") &&
        doc.HasMember("list") && doc["list"].IsString() &&
        eng::json::parse(std::string_view(doc["list"].GetString(), doc["list"].GetStringLength()),
                         list, NetCall::kMaxReplyBytes) &&
        list.IsArray();
    if (!good) {
        ENG_LOGW(kTag, "board %d: the reply is not a ranking; nothing kept", board_);
        castLanguageTip(TEXT_FAILED);
        return;
    }
    std::vector<std::map<std::string, std::string>> rows;
    for (const auto& item : list.GetArray()) {
        // Only "cname" is required. Other members may be missing, but one that is present and not
        // a string drops the whole row.
        bool ok = item.IsObject() && item.HasMember("cname") && item["cname"].IsString();
        std::map<std::string, std::string> row;
        for (const char* m : kRowMembers) {
            if (!ok) break;
            auto it = item.FindMember(m);
            if (it == item.MemberEnd()) continue;
            if (!it->value.IsString()) {
                ok = false;
                break;
            }
            row[m] = std::string(it->value.GetString(), it->value.GetStringLength());
        }
        if (ok) {
            rows.push_back(std::move(row));
        } else {
            ENG_LOGW(kTag, "board %d: a row that is not a ranking row is left out", board_);
        }
    }
    // emplace leaves an existing entry alone, so replaying a cached body changes nothing. It comes
    // after the checks, so a bad reply is never cached and the board can be asked for again.
    cache_.emplace(board_, body);

    const int cid = doc["cid"].GetInt();
    const int rank = doc["rank"].GetInt();
    CharInfo* hero = GameContext::charInfo;
    // The name reaches the hero only with a good reply. A cancelled entry stores an empty one, and
    // init asks for a name when it finds that.
    if (hero) {
        hero->setCid(cid);
        hero->setRankTop(board_, rank);
        hero->setCname(playerName_);
    }
    if (eng::ui::Text* name = getUIText(center_, "TxtName", false, 0))
        name->setString(playerName_.empty() ? "-" : playerName_);
    GameContext::giftFlag = doc["giftFlag"].GetInt() == 1;
    // The gift flag just stored affects the battle screen's daily button, so it is refreshed here;
    // in any other scene the cast gives null and the step is skipped.
    if (auto* battle = dynamic_cast<BattleScene*>(GameContext::curScene))
        if (BattleUILayer* hud = battle->getBattleUILayer()) hud->updateDailyButtonShowState();

    eng::ui::Text* myRank = getUIText(center_, "TxtMyRank1", false, 0);
    eng::ui::Text* bestRank = getUIText(center_, "TxtMyRank2", false, 0);
    eng::ui::Text* idText = getUIText(center_, "TxtID", false, 0);
    auto show = [](eng::ui::Text* text, const std::string& s) {
        if (text) text->setString(s);
    };
    // Three cases: an id with a rank shows both numbers, an id without one shows the unranked
    // text, and no id shows the no-id text with "-". The best rank is read after setRankTop has
    // received the new rank; without a hero the current rank takes its place.
    if (cid > 0 && rank >= 1) {
        show(myRank, std::to_string(rank));
        show(bestRank, std::to_string(hero ? hero->rankTop(board_) : rank));
        show(idText, std::to_string(cid));
    } else if (cid > 0) {
        show(myRank, languageText(TEXT_UNRANKED));
        show(bestRank, languageText(TEXT_UNRANKED));
        show(idText, std::to_string(cid));
    } else {
        show(myRank, languageText(TEXT_NO_ID));
        show(bestRank, languageText(TEXT_NO_ID));
        show(idText, "-");
    }

    // Both lists are emptied, not just the target, because a pooled row may still sit in the other
    // one and a node can have only one parent. The pool's own references keep the rows alive.
    for (eng::ui::ScrollPane* pane : {list_, trialList_})
        if (pane) pane->innerContainer()->removeAllChildren();
    const bool trial = isTrialRank(board_);
    if (trial_) trial_->setVisible(trial);
    eng::ui::ScrollPane* target = trial ? trialList_ : list_;
    if (!target) {
        updateButtonState();
        return;
    }
    // At least the height of the visible pane, so a short list starts at the top and not at the
    // bottom. Three rows need 174; in a pane 400 high the inner height stays 400.
    const float height =
        std::max(static_cast<float>(rows.size()) * ROW_HEIGHT, target->contentSize().height);
    target->jumpToTop();
    target->setInnerContainerSize({target->contentSize().width, height});
    std::set<std::string> shown;
    const std::string own = std::to_string(cid);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& row = rows[i];
        std::string name = row["cname"];
        bool suffix;
        // With an id, the player's own row keeps its plain name, while other rows get a suffix if
        // they bear the player's name or one already shown. If the player "abc" has id 7, a row
        // "abc" with id 9 becomes something like "abc-4821". The digits are drawn anew at each
        // display and are not cached.
        if (cid > 0)
            suffix = row["id"] != own && (name == playerName_ || shown.count(name) != 0);
        else
            suffix = shown.count(name) != 0;
        if (suffix) name += "-" + std::to_string(eng::Engine::get().random().intIn(1000, 9999));
        shown.insert(name);

        RankListItemUI* item = nullptr;
        // Row i of any board uses pooled node i, so the pool grows only when a list is longer than
        // any shown before. If a new row can't be built, the list ends with the rows already
        // placed.
        if (i < rows_.size()) {
            item = rows_[i];
        } else {
            eng::ui::Widget* copy = rowTemplate_ ? rowTemplate_->clone() : nullptr;
            item = copy ? RankListItemUI::create(copy) : nullptr;
            if (!item) break;
            // The pool's own reference lets the row survive the removal of all children at the
            // next fill; the destructor gives it back.
            item->retain();
            rows_.push_back(item);
        }
        item->updateView({static_cast<int>(i), name, row["clevel"], thirdText(row)});
        // Positions count up from the bottom, so the first row gets the highest one: with ten rows
        // and a height of 580, row 0 sits at 522 and row 9 at 0.
        item->setPosition({5, height - static_cast<float>(i + 1) * ROW_HEIGHT});
        target->innerContainer()->addChild(item);
    }
    target->jumpToTop();
    updateButtonState();
}

}  // namespace zib
