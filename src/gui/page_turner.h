#pragma once
// A vertical page turner: a button above and a flipped one below, the page
// numbers 1 to n between them and a mark on the current page. Main thread
// only.
#include <string>

#include "engine/base/ref_containers.h"
#include "engine/core/node.h"
#include "gui/button.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

namespace zib {

class PageTurner : public eng::Node {
public:
    // Autoreleased; null when init fails.
    static PageTurner* createContentVer(const std::string& buttonPicture,
                                        const std::string& markFrame, int pageCount, int fontSize);
    bool init(const std::string& buttonPicture, const std::string& markFrame, int pageCount,
              int fontSize);

    // One page back (from above page 0) or forward (from below the last).
    void turnPrev();
    void turnPost();
    // The mark onto the current page's number.
    void updateCurrPage();

    int pageCount() const { return pageCount_; }
    int currentPage() const { return currPage_; }
    Button* prevButton() const { return prev_; }
    Button* nextButton() const { return next_; }
    eng::Sprite* mark() const { return mark_; }
    eng::Label* pageLabel(int page) const { return labels_.at(static_cast<size_t>(page)); }

private:
    using eng::Node::init;
    int pageCount_ = -1;
    int currPage_ = -1;
    Button* prev_ = nullptr;  // children
    Button* next_ = nullptr;
    eng::RefVector<eng::Label> labels_;
    eng::Sprite* mark_ = nullptr;  // a child
};

}  // namespace zib
