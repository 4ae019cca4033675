#pragma once
// A widget that lays styled text runs and embedded nodes out into lines of a
// fixed width, built from a small tag markup:
//   <size=N> <fontname="file"> <outline=N[=colour]> <shadow> <link="text">
//   <img="frame|scale"> <color=colour> <u[=colour]>, each closed by </name>.
// Colours are base-16 0xRRGGBBAA (the low byte is ignored, so "FF0000" is
// green); a closing tag returns to the default (white, the opening size, no
// outline), it does not restore an outer value. A tag name we do not know
// loses its "<" and reads as text; a tag without its ">" makes the rest text.
// Every newline of a run breaks the line.
//
// The style the tags set is shared by every widget, so a colour left open
// at the end of one widget's markup goes on in the next text laid out: the
// dialogue lines of one text rely on that. A new widget, and resetStyle()
// (called for each new dialogue text), start from the defaults again.
//
// Setting the same markup again does nothing; layout happens once before
// the next draw (or formatText()) however many changes came before it.
// Main thread only.
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/ref_containers.h"
#include "engine/ui/widget.h"

namespace eng {
class Label;
}

namespace zib {

// One piece of the widget's content.
class MarkupElement : public eng::Ref {
public:
    enum class Kind { Text, Node, Image };

    static MarkupElement* createText(int tag, eng::Color3B color, uint8_t opacity,
                                     const std::string& text, const std::string& font, float size);
    static MarkupElement* createNode(int tag, eng::Color3B color, uint8_t opacity, eng::Node* node);
    static MarkupElement* createImage(int tag, eng::Color3B color, uint8_t opacity,
                                      const std::string& file);
    bool init() { return true; }

    Kind kind = Kind::Text;
    int tag = 0;
    eng::Color3B color;
    uint8_t opacity = 255;
    // Text elements.
    std::string text;
    std::string font;
    float fontSize = 0;
    int outlineSize = -1;  // 0 or less: none
    eng::Color3B outlineColor = eng::Color3B::black();
    bool shadow = false;
    std::string link;  // carried, not drawn
    bool underline = false;
    eng::Color3B underlineColor = eng::Color3B::black();  // carried, not drawn
    // Node elements (kept), image elements (a picture file).
    eng::RefPtr<eng::Node> node;
    std::string file;
};

class MarkupText : public eng::ui::Widget {
public:
    // Autoreleased; null when init fails.
    static MarkupText* create(const std::string& markup, const std::string& font, float fontSize,
                              const eng::Size& size);
    bool initWithStr(const std::string& markup, const std::string& font, float fontSize,
                     const eng::Size& size);
    ~MarkupText() override;

    // The shared style back to its defaults; the font file, size and the
    // white text colour are those of the last widget made.
    static void resetStyle();

    void setString(const std::string& markup);
    const std::string& string() const { return markup_; }
    // A text element in the current style (an empty text: a line break).
    MarkupElement* createWithSet(const std::string& text) const;

    void pushBackElement(MarkupElement* element);
    void insertElement(MarkupElement* element, int index);
    void removeElement(int index);
    void removeElement(MarkupElement* element);
    const eng::RefVector<MarkupElement>& elements() const { return elements_; }

    void setVerticalSpace(float space);
    void ignoreContentAdaptWithSize(bool adapt) override;

    // Lays the elements out now when something changed since the last time.
    void formatText();
    bool needsLayout() const { return needsLayout_; }
    // The node that holds the laid-out pieces, and their lines (top first).
    eng::Node* container() const { return container_; }
    size_t lineCount() const { return lines_.size(); }
    const std::vector<eng::Node*>& line(size_t index) const { return lines_.at(index); }
    // How many times the layout ran (to see that repeats do no work).
    int layouts() const { return layouts_; }

    void adaptRenderers() override;

private:
    using eng::ui::Widget::init;

    void layoutFixed();
    void layoutAdapting();
    void addText(const MarkupElement& element, const std::string& text);
    void addNode(eng::Node* node);
    void newLine();
    void place();
    eng::Label* makeLabel(const MarkupElement& element, const std::string& text,
                          bool outlineOfOne) const;

    eng::RefVector<MarkupElement> elements_;
    std::string markup_;
    bool hasMarkup_ = false;
    bool needsLayout_ = true;
    eng::Node* container_ = nullptr;
    std::vector<std::vector<eng::Node*>> lines_;
    float left_ = 0;
    float verticalSpace_ = 0;
    eng::Size size_;
    int layouts_ = 0;
};

}  // namespace zib
