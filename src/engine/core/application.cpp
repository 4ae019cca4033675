/*
 * Tracks the current application in one global: construction overwrites it, destruction clears it
 * only if still its own.
 */
#include "engine/core/application.h"

namespace eng {
namespace {
Application* g_app = nullptr;
}

Application::Application() {
    g_app = this;
}

Application::~Application() {
    if (g_app == this) g_app = nullptr;
}

Application* Application::current() {
    return g_app;
}

}  // namespace eng
