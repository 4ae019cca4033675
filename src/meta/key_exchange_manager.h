#pragma once
// The key-exchange manager: nothing of its own to hold or do. The key-exchange
// screen works from the content records and the bag without it; the type stays
// so the screens that name it keep one place to grow into.
#include "engine/base/ref.h"

namespace zib {

class KeyExchangeManager : public eng::Ref {
public:
    // Autoreleased.
    static KeyExchangeManager* create();
    bool init() { return true; }
};

}  // namespace zib
