/*
 * Lays out page numbers in a column with two turn buttons and moves a mark to the chosen number.
 * init() builds everything once; afterwards a button press changes currPage_ through turnPrev() or
 * turnPost(), and updateCurrPage() copies the position of that page's label to the mark. currPage_
 * counts from 0 while the printed numbers count from 1.
 */
#include "gui/page_turner.h"

#include "data/resource_manager.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"

namespace zib {

PageTurner* PageTurner::createContentVer(const std::string& buttonPicture,
                                         const std::string& markFrame, int pageCount,
                                         int fontSize) {
    return eng::createAuto<PageTurner>(buttonPicture, markFrame, pageCount, fontSize);
}

bool PageTurner::init(const std::string& buttonPicture, const std::string& markFrame, int pageCount,
                      int fontSize) {
    if (!eng::Node::init()) return false;
    pageCount_ = pageCount;
    currPage_ = 0;
    prev_ = Button::create(buttonPicture, Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
    next_ = Button::create(buttonPicture, Button::MODE_PRESS_IMAGE, 0, 0, 0, 0, false);
    if (!prev_ || !next_) return false;
    prev_->setPosition(0, 92);
    prev_->setScale(0.75f);
    prev_->setTouchBeganListener([this](eng::Touch*, eng::Event*, Button::Key) {
        turnPrev();
        return true;
    });
    addChild(prev_);
    next_->setPosition(0, -70);
    // The negative y scale turns the same picture upside down for the forward button.
    next_->setScale(0.75f, -0.75f);
    next_->setTouchBeganListener([this](eng::Touch*, eng::Event*, Button::Key) {
        turnPost();
        return true;
    });
    addChild(next_);

    mark_ = eng::Sprite::createWithSpriteFrameName(markFrame);
    addChild(mark_, 0);
    // The row height is the mark's height cut to a whole number, 30.7 giving 30.
    const float h = static_cast<float>(static_cast<int>(mark_->contentSize().height));
    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    font.fontSize = static_cast<float>(fontSize);
    font.outlineSize = 1;
    for (int k = 1; k <= pageCount; ++k) {
        eng::Label* label = eng::Label::createWithTTF(font, std::to_string(k));
        label->setTextColor(eng::Color4B(255, 255, 255, 255));
        label->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
        label->setAnchorPoint({0.5f, 0.5f});
        // With h 40 and three pages the labels stand at y 60, 20 and -20.
        label->setPosition(0,
                           h * static_cast<float>(pageCount) / 2 - h * static_cast<float>(k - 1));
        addChild(label, 1);
        // Index k - 1 holds the label for number k, which updateCurrPage() relies on.
        labels_.pushBack(label);
    }
    updateCurrPage();
    return true;
}

void PageTurner::turnPrev() {
    if (currPage_ <= 0) return;
    --currPage_;
    updateCurrPage();
}

void PageTurner::turnPost() {
    // With three pages currPage_ stops at 2; a press there changes nothing, and there is no wrap
    // to page 0.
    if (currPage_ >= pageCount_ - 1) return;
    ++currPage_;
    updateCurrPage();
}

void PageTurner::updateCurrPage() {
    if (eng::Label* label = labels_.at(static_cast<size_t>(currPage_)))
        mark_->setPosition(label->position());
}

}  // namespace zib
