/*
 * Defines the proxy's three callbacks, which start empty, and its factory, which returns an
 * autoreleased object, or null when allocation fails.
 */
#include "platform/kt_proxy.h"

#include <new>

namespace KT {

std::function<void(const std::string&)> KTProxy::selfLeaderboardCallback;
std::function<void(const std::string&)> KTProxy::globalLeaderboardCallback;
std::function<void(const std::string&)> KTProxy::userProfileCallback;

KTProxy* KTProxy::create() {
    auto* proxy = new (std::nothrow) KTProxy();
    if (proxy) proxy->autorelease();
    return proxy;
}

}  // namespace KT
