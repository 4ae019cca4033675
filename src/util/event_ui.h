#pragma once
// The game's "UIEvent": one custom event of the engine's dispatcher that
// overlays and the save database send to the game shell. A flow event carries
// a flow id (start the battle, request a payment, ...); a data event carries
// the new value of a changed save member and its data type.
#include "engine/base/value.h"
#include "engine/input/custom_event.h"

namespace zib {

class EventUI : public eng::EventCustom {
public:
    static constexpr const char* EVENT_NAME = "UIEvent";

    // Event types.
    static constexpr int FLOW = 0;
    static constexpr int DATA = 1;
    // Data type of "money", "energy" and "cash"; every other member is -1.
    static constexpr int DATA_MONEY = 101;
    static constexpr int DATA_OTHER = -1;

    // The flow or data fields are set after construction.
    explicit EventUI(int eventType);

    int getEventType() const { return eventType_; }
    int getDataType() const { return dataType_; }
    void setDataType(int type) { dataType_ = type; }
    int getFlowType() const { return flowType_; }
    void setFlowType(int type) { flowType_ = type; }
    const eng::Value& getValue() const { return value_; }
    void setValue(const eng::Value& value) { value_ = value; }

private:
    int eventType_;
    int dataType_ = DATA_OTHER;
    int flowType_ = 0;
    eng::Value value_;
};

}  // namespace zib
