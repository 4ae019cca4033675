#pragma once
// The world map's announcement pop-up: a dialog plate with a line of text
// (a newly reached chapter: text 516 and the chapter's name in red; the
// difficulty and trial notices: their texts). Its first touch, anywhere,
// closes it and goes no further; after chapter 7 that touch also starts the
// map's glide to the trial group. Main thread only.
#include <string>

#include "engine/core/node.h"

namespace eng {
class Label;
class TouchListener;
}  // namespace eng

namespace zib {

class WorldMapPanel;

class WorldMapOpenUI : public eng::Node {
public:
    static constexpr const char* kName = "WorldMapOpenUI";
    static constexpr const char* FONT = "STXINGKA.TTF";
    static constexpr float FONT_SIZE = 30.0f;

    // Autoreleased; null when init fails. The map is the panel whose
    // announcement ends when the pop-up closes (null: none).
    static WorldMapOpenUI* create(WorldMapPanel* map);
    bool init(WorldMapPanel* map);
    ~WorldMapOpenUI() override;

    // Chapter n's announcement: text 516 and the chapter's "name" in red.
    void setData(int chapter);
    // One line.
    void setContent(const std::string& text);
    // Two lines side by side, the second in red.
    void setContent(const std::string& text1, const std::string& text2);
    // Ends the map's announcement and removes the pop-up; once.
    void close();

    int chapter() const { return chapter_; }
    // The labels shown, for tests: the first and the red one (null when
    // absent).
    eng::Label* firstLabel() const { return first_; }
    eng::Label* redLabel() const { return red_; }

private:
    eng::Label* addLabel(const std::string& text, float x, bool red);

    int chapter_ = 0;
    WorldMapPanel* map_ = nullptr;  // the parent
    eng::TouchListener* listener_ = nullptr;
    eng::Label* first_ = nullptr;
    eng::Label* red_ = nullptr;
    bool closed_ = false;
};

}  // namespace zib
