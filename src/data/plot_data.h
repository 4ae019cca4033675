#pragma once
// Story cut-scenes as data: the steps of a plot, grouped by chapter and
// section (rows of "PlotData"), and the triggers that start a chapter at a
// game moment (rows of "PlotTriggerData"). Built once by the content store's
// loaders and owned by the store; the plot player borrows them.
#include <string>

namespace eng {
class ValueMap;
}

namespace zib {

class CellReader;

// One step of a plot.
struct PlotData {
    int id = 0;
    int chapterId = 0;
    int sectionId = 0;
    // The step's place in its section.
    int stepId = 0;
    // Whom the step acts on.
    std::string target;
    // The step's action kind.
    int action = 0;
    // The action's argument.
    std::string var;
    // Seconds (the table gives milliseconds).
    float delay = 0.0f;
};

// Plays a chapter when a moment of a kind happens with a value.
struct PlotTriggerData {
    int id = 0;
    // The kind of moment.
    int conditionPid = 0;
    // The value the moment must carry.
    int conditionVar = 0;
    // The chapter to play.
    int chapterId = 0;
    int isSave = 0;
};

namespace record {

PlotData readPlot(CellReader& c, const eng::ValueMap& row);
PlotTriggerData readPlotTrigger(CellReader& c, const eng::ValueMap& row);

}  // namespace record

}  // namespace zib
