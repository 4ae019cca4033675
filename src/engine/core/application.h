#pragma once
// The application object the host (or the harness) runs: it is told when it
// has launched and when it goes to and comes back from the background.
namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application most recently made and still alive, or null.
    static Application* current();

    // Called once, before launch, to set the context attributes (recorded
    // only: nothing is opened headless).
    virtual void initGLContextAttrs() {}
    // Builds the first scene; false aborts the run.
    virtual bool launch() = 0;
    virtual void enterBackground() {}
    virtual void enterForeground() {}
};

}  // namespace eng
