#pragma once
// Tasks for the main thread, posted from any thread and run in order once per
// frame. A task posted while the queue drains runs in the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainQueue {
public:
    using Task = std::function<void()>;

    void post(Task task);
    // Runs the tasks posted before this call, in FIFO order; returns how many.
    size_t drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace eng
