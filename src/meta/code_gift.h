#pragma once
// Gift codes: a code the player types on the daily-gift screen is sent to the
// game server ("Gift" "getGift"), and the server's answer credits what the
// code grants: items into the bag, the store product the code stands for,
// and the month-card, growth or sail packs. Main thread only; the answer
// comes on a later frame through the RPC client, which keeps one pending
// request (a second tap while one is pending sends nothing).
//
// Neither side is trusted blindly: a typed code is checked before it leaves
// (length and characters), and an answer is type-checked as a whole before
// anything is granted; an answer with a malformed entry, a count outside
// 1..kMaxGiftCount or a gift of an unknown kind grants nothing.
#include <string>
#include <vector>

class CodeGift {
public:
    CodeGift() = delete;

    static constexpr size_t kMaxCodeLength = 32;
    static constexpr int kMaxGiftCount = 9999;
    static constexpr int kMaxGiftEntries = 16;

    // Language texts of the prompts.
    static constexpr int TEXT_ITEM = 500;
    static constexpr int TEXT_BAD_CODE = 512;
    static constexpr int TEXT_USED_CODE = 513;
    static constexpr int TEXT_FAILED = 514;
    static constexpr int TEXT_REDEEMED = 515;

    // Gift kinds ("GiftData" "type") and the pack gift ids.
    static constexpr int KIND_ITEM = 1;
    static constexpr int KIND_PACK = 2;
    static constexpr int PACK_MONTH_CARD = 1000;
    static constexpr int PACK_GROWTH = 1001;
    static constexpr int PACK_SAIL = 1002;

    struct Entry {
        int giftId = 0;
        int count = 0;
    };

    // 1 to kMaxCodeLength characters of A-Z, a-z, 0-9, '-' and '_'.
    static bool isValidCode(const std::string& code);
    // Sends the code; a code that fails isValidCode is not sent (prompt 512,
    // one log line) and gives false.
    static bool getGift(const std::string& code);
    // The answer: code 0 a reply body arrived, anything else a failed request.
    static void onGetGift(int code, const std::string& body);
    // Splits "id:count,id:count"; false (out untouched) when an entry is not
    // two decimal numbers, an id is not positive, a count is outside
    // 1..kMaxGiftCount or there are more than kMaxGiftEntries. Empty text is
    // no entries.
    static bool parseGiftStr(const std::string& text, std::vector<Entry>* out);
};
