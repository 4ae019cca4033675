/*
 * Posts append under the mutex; drain swaps the whole list out and runs it unlocked, so a running
 * task may itself post without deadlock.
 */
#include "engine/platform/main_queue.h"

namespace eng {

void MainQueue::post(Task task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainQueue::drain() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& t : batch) t();
    return batch.size();
}

size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace eng
