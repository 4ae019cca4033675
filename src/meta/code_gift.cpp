/*
 * Turns a typed code into one server call and the server's reply into grants. getGift checks the
 * text and passes it to the RPC client together with onGetGift, which later receives the result of
 * the request and the body. onGetGift goes over the parsed entries twice: the first pass can still
 * refuse the whole reply, the second hands out items and packs and only skips what it cannot
 * grant. A new check that may refuse a reply therefore belongs before the first grant.
 */
#include "meta/code_gift.h"

#include <rapidjson/document.h>

#include <charconv>
#include <map>
#include <string_view>

#include "account/consume_manager.h"
#include "app/audio.h"
#include "data/template_reader.h"
#include "engine/base/log.h"
#include "engine/format/json.h"
#include "items/bag_mgr.h"
#include "meta/prompt_tips.h"
#include "platform/card_gift_manager.h"
#include "platform/net_call.h"

namespace {

constexpr const char* kTag = "gift";

// The whole text must be one decimal int. from_chars takes no leading space or plus sign and
// reports overflow through ec, and the end check refuses leftovers, so "12x" fails. A minus sign
// passes, so callers check the range themselves. After a false result *out may already be written
// ("12x" leaves 12) and must not be used.
bool parseInt(std::string_view text, int* out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The gift rows; a bad cell is logged once.
zib::CellReader& giftCells() {
    static zib::CellReader reader("GiftData");
    return reader;
}

}  // namespace

// The ranges are spelled out instead of using isalnum, so the locale has no say and a negative
// char is simply refused. Length counts bytes, not letters.
bool CodeGift::isValidCode(const std::string& code) {
    if (code.empty() || code.size() > kMaxCodeLength) return false;
    for (char c : code) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool CodeGift::getGift(const std::string& code) {
    if (!isValidCode(code)) {
        // The code itself is not logged: it may be a valid code mistyped.
        ENG_LOGW(kTag, "a gift code of %zu characters was refused before sending", code.size());
        zib::castLanguageTip(TEXT_BAD_CODE);
        return false;
    }
    // True means only that the code was handed to the RPC client; whether it was redeemed is known
    // in onGetGift.
    NetCall::call("Gift", "getGift", code, &CodeGift::onGetGift);
    return true;
}

// Cuts one part off the front of rest per turn: "5:2,7:1" gives {5, 2}, then {7, 1}. The entries
// gather in a local vector and move to out at the very end, which is what keeps out untouched on
// failure. An id that occurs twice stays as two entries.
bool CodeGift::parseGiftStr(const std::string& text, std::vector<Entry>* out) {
    std::vector<Entry> entries;
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        // When the comma is the last character, substr starts exactly at the end, which is allowed
        // and gives an empty view.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        size_t colon = part.find(':');
        if (colon == std::string_view::npos) return false;
        Entry e;
        if (!parseInt(part.substr(0, colon), &e.giftId) ||
            !parseInt(part.substr(colon + 1), &e.count))
            return false;
        if (e.giftId <= 0 || e.count < 1 || e.count > kMaxGiftCount) return false;
        entries.push_back(e);
        // Tested after the push, so 16 entries pass and the 17th fails.
        if (entries.size() > static_cast<size_t>(kMaxGiftEntries)) return false;
        // "a,b," has an empty last part: malformed.
        if (comma != std::string_view::npos && rest.empty()) return false;
    }
    *out = std::move(entries);
    return true;
}

void CodeGift::onGetGift(int code, const std::string& body) {
    if (code != 0) {
        zib::castLanguageTip(TEXT_FAILED);
        return;
    }
    rapidjson::Document doc;
    if (!eng::json::parse(body, doc, NetCall::kMaxReplyBytes) || !doc.IsObject()) {
        ENG_LOGW(kTag, "a gift reply that is no JSON object was ignored");
        return;
    }
    auto ret = doc.FindMember("ret");
    if (ret == doc.MemberEnd() || !ret->value.IsInt()) {
        ENG_LOGW(kTag, "a gift reply without an integer \"ret\" was ignored");
        return;
    }
    switch (ret->value.GetInt()) {
        case 0:
            break;
        case 1:
            zib::castLanguageTip(TEXT_BAD_CODE);
            return;
        case 2:
            zib::castLanguageTip(TEXT_USED_CODE);
            return;
        case 3:
            zib::castLanguageTip(TEXT_FAILED);
            return;
        // An unknown result grants nothing and shows no prompt.
        default:
            return;
    }

    // Everything is checked before anything is granted.
    std::string shopText;
    std::string giftText;
    // Both fields are optional. A missing one leaves its text empty, which later reads as no
    // product or no entries, so a reply may carry just one of the two.
    for (auto [name, out] : {std::pair{"shopid", &shopText}, std::pair{"giftStr", &giftText}}) {
        auto it = doc.FindMember(name);
        if (it == doc.MemberEnd()) continue;
        if (!it->value.IsString()) {
            ENG_LOGW(kTag, "a gift reply whose \"%s\" is not a text was refused", name);
            zib::castLanguageTip(TEXT_FAILED);
            return;
        }
        *out = it->value.GetString();
    }
    std::vector<Entry> entries;
    if (!parseGiftStr(giftText, &entries)) {
        ENG_LOGW(kTag, "a gift reply with a malformed or out-of-range \"giftStr\" was refused");
        zib::castLanguageTip(TEXT_FAILED);
        return;
    }
    zib::TemplateReader* reader = zib::TemplateReader::getInstance();
    for (const Entry& e : entries) {
        const eng::ValueMap& row = reader->getTemplateById("GiftData", std::to_string(e.giftId));
        if (row.empty()) continue;  // skipped below, as a gift that is no more
        int kind = giftCells().intOf(row, "type");
        if (kind != KIND_ITEM && kind != KIND_PACK) {
            ENG_LOGW(kTag, "a gift reply naming gift %d of unknown kind %d was refused", e.giftId,
                     kind);
            zib::castLanguageTip(TEXT_FAILED);
            return;
        }
    }
    int shopId = 0;
    // With no text shopId stays 0, and the test for a positive id below then skips the purchase.
    if (!shopText.empty() && !parseInt(shopText, &shopId)) {
        ENG_LOGW(kTag, "a gift reply whose \"shopid\" is not a number was refused");
        zib::castLanguageTip(TEXT_FAILED);
        return;
    }

    // From here on the reply counts as accepted: an entry that cannot be granted is passed over
    // and the remaining ones still go through.
    zib::Audio::playEffect("BtnClick");
    zib::castLanguageTip(TEXT_REDEEMED);
    if (shopId > 0 && !reader->getTemplateById("ShopData", shopText).empty()) {
        // Logged apart from real payments: this purchase came from a code.
        ENG_LOGI(kTag, "a gift code stands for store product %d", shopId);
        zib::ConsumeManager::instance()->addIAPRecorder(shopId);
    }
    for (const Entry& e : entries) {
        const eng::ValueMap& row = reader->getTemplateById("GiftData", std::to_string(e.giftId));
        if (row.empty()) {
            ENG_LOGD(kTag, "gift %d has no row; skipped", e.giftId);
            continue;
        }
        // The first pass let only items and packs through, so the branches after this one deal
        // with packs, where the gift id alone decides what is granted.
        if (giftCells().intOf(row, "type") == KIND_ITEM) {
            int itemId = giftCells().intOf(row, "itemId");
            if (!zib::BagMgr::instance()->canAddItem(itemId, e.count)) continue;
            // A result of 0 is taken as nothing added, so no item prompt appears for it.
            if (zib::BagMgr::instance()->addItem(itemId, e.count, -1, true) == 0) continue;
            const eng::ValueMap& item = reader->getItemDataById(itemId);
            zib::castLanguageTip(TEXT_ITEM, {{"item", item.at("name").asString()},
                                             {"num", std::to_string(e.count)}});
        } else if (e.giftId == PACK_MONTH_CARD) {
            zib::CardGiftManager::getInstance()->onBuyCard(0);
        } else if (e.giftId == PACK_GROWTH) {
            zib::ConsumeManager::instance()->onBuyGrowAward();
        } else if (e.giftId == PACK_SAIL) {
            zib::ConsumeManager::instance()->onBuySailAward();
        }
    }
}
