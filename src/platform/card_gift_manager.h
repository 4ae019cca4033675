#pragma once
// The month card (store id 50013): buying it, and whether the battle HUD's
// card button shows its mark. The daily claim belongs to the month-card
// panel, which keeps "count" and "time" of "G_CardGift". One per process.
// Main thread only.

namespace zib {

class CardGiftManager {
public:
    static constexpr int CARD_STORE_ID = 50013;
    static constexpr int TEXT_CARD_BOUGHT = 567;

    static CardGiftManager* getInstance();
    CardGiftManager(const CardGiftManager&) = delete;
    CardGiftManager& operator=(const CardGiftManager&) = delete;

    // Starts the purchase of the card.
    void buyCard();
    // The card was credited: owned, no claim made yet; saves, tells the
    // player and sends "REFRESH_CARD_GIFT_PANEL".
    void onBuyCard(int ignored);
    // True when the card is not owned or today's claim (days in UTC+8) is
    // not taken yet.
    bool getCardState() const;

    // Days in UTC+8 of the local clock.
    static int today();

private:
    CardGiftManager() = default;
};

}  // namespace zib
