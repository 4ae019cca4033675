/*
 * Builds the manager through the engine's shared createAuto helper.
 */
#include "meta/key_exchange_manager.h"

namespace zib {

KeyExchangeManager* KeyExchangeManager::create() {
    return eng::createAuto<KeyExchangeManager>();
}

}  // namespace zib
