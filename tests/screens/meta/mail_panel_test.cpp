// The mail screens inside the game over the demo content, archive 1 open on
// the menu. Three fixture mails: an unread one with attachments (three
// Healing Herbs 200001 and an Old Map 200005), a read one without any and an
// unread one whose attachments were taken.
#include <gtest/gtest.h>

#include <string>

#include "app/game_context.h"
#include "data/template_reader.h"
#include "engine/core/engine.h"
#include "engine/input/event_hub.h"
#include "engine/nodes/label.h"
#include "engine/ui/button.h"
#include "engine/ui/lookup.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/text.h"
#include "gui/pay_check_panel.h"
#include "gui/support/item_run.h"
#include "items/bag_mgr.h"
#include "meta/mail_manager.h"
#include "screens/meta/mail_content.h"
#include "screens/meta/mail_item.h"
#include "screens/meta/mail_panel.h"

namespace {

using zib::MailContent;
using zib::MailData;
using zib::MailItem;
using zib::MailManager;
using zib::MailPanel;

// Seconds since 1970, exactly 20454 days of 86400. The letter's time is compared with
// MailContent::timeText of this same value, so the expectation holds whatever format that function
// uses.
constexpr int64_t kSent = 1767225600;  // 2026-01-01 00:00 UTC

// Runs each test with a mail box of three known mails on top of the game that ItemRun starts. The
// uids returned by addMail are kept because the panel sorts its rows: the mails go in as gift,
// note, taken but are listed as gift, taken, note, so an index into rows() is not the order of
// adding.
class Mail : public gui_test::ItemRun {
protected:
    void SetUp() override {
        ItemRun::SetUp();
        // The manager is a singleton that outlives the fixture object, so mails already in it
        // would shift the row indexes and the counts that the tests expect.
        mails()->clear();
        MailData gift;
        gift.from = "The village elder";
        gift.title = "A gift for the road";
        gift.content = "Take these herbs and the map.";
        gift.time = kSent;
        // The attachments are split over two lists on purpose. The letter shows items first and
        // currencies after them, which makes the herbs cell 1 and the map cell 2, and both end up
        // in the bag.
        gift.items = {{200001, 3}};
        gift.currencies = {{200005, 1}};
        giftUid_ = mails()->addMail(gift);
        MailData note;
        note.from = "The merchant";
        note.title = "New wares";
        note.read = true;
        noteUid_ = mails()->addMail(note);
        MailData taken;
        taken.from = "The warden";
        taken.title = "Your pay";
        taken.items = {{200001, 1}};
        // The item list stays filled while the flag says taken, so this mail shows that the flag
        // decides: it gets the plain icon and is deleted without a question.
        taken.taken = true;
        takenUid_ = mails()->addMail(taken);
    }
    void TearDown() override {
        // The mails go while the game is still up, in the reverse order of SetUp.
        mails()->clear();
        ItemRun::TearDown();
    }
    static MailManager* mails() { return MailManager::getInstance(); }

    // The panel is handed to the panel layer and then gets half a second of game time before a
    // test reads positions or taps. Null means that the creation failed, so callers assert on the
    // result before using it.
    MailPanel* open() {
        MailPanel* panel = MailPanel::create();
        if (!panel) return nullptr;
        zib::GameContext::getPanelUILayer(false)->addChild(panel);
        app().advance(0.5);
        return panel;
    }
    // A missing node, or one that is not a Text, gives "(none)" and not an empty string. That lets
    // a test tell an empty field from a field that is not there.
    static std::string text(eng::Node* root, const char* name) {
        auto* t = eng::ui::findByName<eng::ui::Text>(root, name);
        return t ? t->string() : "(none)";
    }
    int giftUid_ = 0;
    int noteUid_ = 0;
    int takenUid_ = 0;
};

TEST_F(Mail, RowsListUnreadMailsFirstWithTheirIcons) {
    MailPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->list(), nullptr);
    ASSERT_EQ(panel->rows().size(), 3u);
    struct Row {
        int uid;
        int icon;
        const char* title;
        bool grey;
    };
    // The icon is 2 while attachments wait, and otherwise 0 for an unread mail and 1 for a read
    // one. The taken mail is unread with nothing left, hence 0; the note is read, hence 1 and a
    // grey title.
    const Row want[] = {
        {giftUid_, 2, "A gift for the road", false},
        {takenUid_, 0, "Your pay", false},
        {noteUid_, 1, "New wares", true},
    };
    // Rows are measured down from the top of the inner container. With few rows that container is
    // as high as the view, so the list starts at the upper edge and not at the bottom.
    const float top = panel->list()->innerContainerSize().height;
    EXPECT_EQ(top, panel->list()->contentSize().height) << "three rows fit the view";
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        MailItem* row = panel->rows()[i];
        EXPECT_EQ(row->uid(), want[i].uid);
        EXPECT_EQ(row->shownIcon(), want[i].icon);
        EXPECT_EQ(row->titleText()->string(), want[i].title);
        // Two truth values are compared, so a grey title on an unread mail fails just as a normal
        // one on a read mail does.
        EXPECT_EQ(row->titleText()->textColor().r == 150, want[i].grey);
        EXPECT_FALSE(row->deleteButton()->isVisible());
        EXPECT_FALSE(row->isSelected());
        // 58 apart from the top.
        const float rowTop = row->position().y + row->contentSize().height +
                             (MailPanel::ROW_STEP - row->contentSize().height) / 2;
        // Half of the space between rows belongs above each row, so adding it to the row's upper
        // edge gives the top of its slot. A row 50 high in a step of 58 has 4 above it; slot 2
        // starts 116 below the top.
        EXPECT_FLOAT_EQ(rowTop, top - MailPanel::ROW_STEP * static_cast<float>(i));
    }
    EXPECT_EQ(panel->deleteButton()->titleText(), zib::languageText(343));
}

TEST_F(Mail, ManyMailsMakeTheContentTallerThanTheView) {
    // Seven more mails and the three of the fixture make ten rows, and ten steps of 58 need 580,
    // which is more than the view shows.
    for (int i = 0; i < 7; ++i) {
        MailData more;
        more.title = "Notice " + std::to_string(i);
        mails()->addMail(more);
    }
    MailPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rows().size(), 10u);
    EXPECT_FLOAT_EQ(panel->list()->innerContainerSize().height, 10 * MailPanel::ROW_STEP);
}

TEST_F(Mail, ATappedMailIsReadAndOpensBesideTheListAndItsAttachmentsAreTaken) {
    MailPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The counter has to listen before the tap, since the event is sent while the tap is handled.
    auto shown = countEvent(zib::mail_event::SHOW_CONTENT);
    // Copied before the tap, because the slide moves the layout root and the later checks measure
    // from where it rested.
    const eng::Vec2 listAt = panel->layoutRoot()->position();
    tapOn(panel->rows()[0]->touchArea());
    EXPECT_EQ(*shown, 1);
    EXPECT_TRUE(mails()->getMailData(giftUid_)->read);
    // The argument false picks the unread mails. Gift and taken were unread, so one remains after
    // the tap.
    EXPECT_EQ(mails()->mails(false).size(), 1u);
    MailContent* letter = panel->content();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->localZOrder(), -1) << "behind the list while it slides";
    // The wait outlasts the slide. After it the list stands one SLIDE to the left of its old place
    // and the letter one SLIDE to the right, and the letter has been raised in front.
    app().advance(0.6);
    EXPECT_EQ(letter->localZOrder(), 100);
    EXPECT_FLOAT_EQ(panel->layoutRoot()->position().x, listAt.x - MailPanel::SLIDE);
    EXPECT_FLOAT_EQ(letter->position().x, listAt.x + MailPanel::SLIDE);
    // Tells whether the given mail is the one in the open letter. The mail itself stays in the
    // manager, as the later checks on its record rely on.
    EXPECT_TRUE(panel->delSelectedMail(giftUid_));
    EXPECT_FALSE(panel->delSelectedMail(noteUid_));
    EXPECT_EQ(text(letter, "TxtFrom"), "The village elder");
    EXPECT_EQ(text(letter, "TxtTitle"), "A gift for the road");
    EXPECT_EQ(text(letter, "TxtContent"), "Take these herbs and the map.");
    EXPECT_EQ(text(letter, "TxtTime"), MailContent::timeText(kSent));
    // Both lists, in order, one cell each; a count label only above one.
    ASSERT_NE(letter->cell(1), nullptr);
    ASSERT_NE(letter->cell(2), nullptr);
    EXPECT_EQ(letter->cell(3), nullptr);
    EXPECT_EQ(letter->cell(1)->itemId(), 200001);
    ASSERT_NE(letter->cell(1)->countLabel(), nullptr);
    EXPECT_EQ(letter->cell(1)->countLabel()->string(), "3");
    EXPECT_EQ(letter->cell(2)->itemId(), 200005);
    EXPECT_EQ(letter->cell(2)->countLabel(), nullptr);
    // The read row keeps its attachments icon until they are taken.
    EXPECT_EQ(panel->rows()[0]->shownIcon(), 2);

    const int herbs = bags()->getItemNum(200001);
    const int maps = bags()->getItemNum(200005);
    auto updated = countEvent(zib::mail_event::UPDATE_ITEM_STATE);
    tapOn(letter->extractButton());
    EXPECT_EQ(*updated, 1);
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 3);
    EXPECT_EQ(bags()->getItemNum(200005), maps + 1);
    EXPECT_TRUE(mails()->getMailData(giftUid_)->taken);
    EXPECT_EQ(letter->cell(1), nullptr) << "the cells go with the attachments";
    EXPECT_EQ(panel->rows()[0]->shownIcon(), 1);
    EXPECT_EQ(effects("ding"), 1u);
    // A second tap takes nothing more.
    tapOn(letter->extractButton());
    EXPECT_EQ(bags()->getItemNum(200001), herbs + 3);
    EXPECT_EQ(*updated, 1);

    // Another row reloads the same letter; its close slides both back.
    tapOn(panel->rows()[2]->touchArea());
    EXPECT_EQ(panel->content(), letter);
    EXPECT_EQ(text(letter, "TxtTitle"), "New wares");
    EXPECT_TRUE(panel->delSelectedMail(noteUid_));
    EXPECT_FALSE(panel->delSelectedMail(giftUid_));
    tapOn(eng::ui::findByName(letter, "BtnClose"));
    // The panel lets go of the letter at once, but the node stays in the tree until it has slid
    // back. Its z-order can therefore still be read here, while after the wait the pointer must
    // not be used.
    EXPECT_EQ(panel->content(), nullptr);
    EXPECT_EQ(letter->localZOrder(), -1);
    app().advance(0.6);
    EXPECT_EQ(eng::ui::findByName(panel, "MailContent"), nullptr);
    EXPECT_FLOAT_EQ(panel->layoutRoot()->position().x, listAt.x);
}

TEST_F(Mail, DeletingUntakenAttachmentsAsksFirstAndLeavesTwoRows) {
    MailPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    tapOn(panel->rows()[0]->touchArea());
    app().advance(0.6);
    ASSERT_NE(panel->content(), nullptr);
    tapOn(panel->deleteButton());
    EXPECT_TRUE(panel->isDeleteMode());
    EXPECT_EQ(panel->deleteButton()->titleText(), zib::languageText(342));
    EXPECT_EQ(panel->content(), nullptr) << "the delete mode closes the letter";
    for (MailItem* row : panel->rows()) EXPECT_TRUE(row->deleteButton()->isVisible());
    // The list is still sliding back after the letter closed, so the wait comes before the next
    // tap on a row.
    app().advance(0.6);

    // Both counters start after the letter was opened, so the earlier SHOW_CONTENT is not counted
    // and zero really speaks for the delete tap.
    auto deleted = countEvent(zib::mail_event::DELETE_MAIL);
    auto shown = countEvent(zib::mail_event::SHOW_CONTENT);
    tapOn(panel->rows()[0]->deleteButton());
    EXPECT_EQ(*deleted, 1);
    EXPECT_EQ(*shown, 0) << "a delete does not open the mail";
    auto* ask = dynamic_cast<zib::PayCheckPanel*>(eng::ui::findByName(panel, "MailDeleteCheck"));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->localZOrder(), 100);
    EXPECT_NE(mails()->getMailData(giftUid_), nullptr) << "kept until confirmed";
    EXPECT_EQ(panel->rows().size(), 3u);
    ASSERT_NE(ask->layoutRoot(), nullptr);
    // Confirming deletes the mail and rebuilds the rows, so the rows are read again from the panel
    // afterwards and not kept from before.
    tapOn(eng::ui::findByName(ask->layoutRoot(), "BtnCheck"));
    EXPECT_EQ(mails()->getMailData(giftUid_), nullptr);
    ASSERT_EQ(panel->rows().size(), 2u);
    EXPECT_EQ(panel->rows()[0]->uid(), takenUid_);
    EXPECT_EQ(panel->rows()[1]->uid(), noteUid_);
    EXPECT_TRUE(panel->rows()[0]->deleteButton()->isVisible()) << "still in delete mode";

    tapOn(panel->deleteButton());
    EXPECT_FALSE(panel->isDeleteMode());
    EXPECT_EQ(panel->deleteButton()->titleText(), zib::languageText(343));
    for (MailItem* row : panel->rows()) EXPECT_FALSE(row->deleteButton()->isVisible());
}

// A mail with nothing left to take goes at once, and the list rebuilds its
// rows, the tapped one among them, inside that row's own handler.
TEST_F(Mail, ATakenMailIsDeletedAtOnceFromItsOwnRowsHandler) {
    MailPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    tapOn(panel->deleteButton());
    app().advance(0.3);
    // Read after the tap that switches the mode, so that the one click expected below belongs to
    // the row's button.
    const size_t clicks = effects("BtnClick");
    tapOn(panel->rows()[1]->deleteButton());
    EXPECT_EQ(mails()->getMailData(takenUid_), nullptr);
    EXPECT_EQ(eng::ui::findByName(panel, "MailDeleteCheck"), nullptr);
    ASSERT_EQ(panel->rows().size(), 2u);
    EXPECT_EQ(effects("BtnClick"), clicks + 1) << "the row's handler ran to its end";
    // After the rebuild row 1 is the note, which has no attachments and also goes without a
    // question. The gift is the mail that remains.
    tapOn(panel->rows()[1]->deleteButton());
    EXPECT_EQ(mails()->getMailNum(), 1);
    EXPECT_EQ(panel->rows().size(), 1u);
}

TEST_F(Mail, TheListSlidesUpAndAwayWhenClosed) {
    MailPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    const eng::Vec2 rest = panel->position();
    // Searched under the panel's own layout, since a letter has a button of the same name.
    tapOn(eng::ui::findByName(panel->layoutRoot(), "BtnClose"));
    EXPECT_EQ(effects("BtnClose"), 1u);
    // Halfway through the slide the panel must still exist and stand higher than at rest. After
    // the second quarter second it is gone from the layer, so it is looked up by name and the
    // pointer is left alone.
    app().advance(0.25);
    ASSERT_NE(eng::ui::findByName(zib::GameContext::getPanelUILayer(false), MailPanel::kName),
              nullptr);
    EXPECT_GT(panel->position().y, rest.y);
    app().advance(0.25);
    EXPECT_EQ(eng::ui::findByName(zib::GameContext::getPanelUILayer(false), MailPanel::kName),
              nullptr);
}

TEST_F(Mail, EveryEventNamesItsMailAndAnUnknownOneChangesNothing) {
    MailPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    eng::EventHub& hub = eng::Engine::get().eventHub();
    int nobody = 999;
    // The event data is a pointer to the mail's uid. An unknown uid and a null pointer both have
    // to leave the three rows and the three mails as they are.
    hub.dispatchCustom(zib::mail_event::DELETE_MAIL, &nobody);
    hub.dispatchCustom(zib::mail_event::DELETE_MAIL, nullptr);
    hub.dispatchCustom(zib::mail_event::UPDATE_ITEM_STATE, nullptr);
    EXPECT_EQ(panel->rows().size(), 3u);
    EXPECT_EQ(mails()->getMailNum(), 3);
    hub.dispatchCustom(zib::mail_event::SHOW_CONTENT, &nobody);
    ASSERT_NE(panel->content(), nullptr) << "an empty letter";
    // The field exists and is empty; a letter without that field would give "(none)".
    EXPECT_EQ(text(panel->content(), "TxtTitle"), "");
    int herb = 200001;
    // This event carries an item id, not a uid. Nothing is compared afterwards: the two steps let
    // the tip run in the game loop.
    hub.dispatchCustom(zib::mail_event::SHOW_TIP, &herb);
    app().step(2);
}

}  // namespace
