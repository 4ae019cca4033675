#pragma once
// Panel 27: the pet expedition screen.
#include "gui/empty_panel.h"

namespace zib {

// not built yet: the pet expedition screen; opens as an empty panel that
// keeps the expedition data it was opened with.
class PetDiscoveryPanel : public EmptyPanel<PetDiscoveryPanel, 27> {
public:
    static constexpr const char* kName = "PetDiscoveryPanel";

    // The expedition the panel opens with.
    void setData(int data) { data_ = data; }
    int getData() const { return data_; }

private:
    int data_ = 0;
};

}  // namespace zib
