#pragma once

#include <atomic>
#include <cstddef>

namespace quarix {

// Shared by long work in the core and whoever waits for it on another thread: the work
// counts what it has done, for a progress display, and ends early once a stop is asked,
// leaving a partial result that the caller throws away.
class WorkControl {
public:
    void AskToStop() { stop_.store(true, std::memory_order_relaxed); }
    bool StopAsked() const { return stop_.load(std::memory_order_relaxed); }

    void CountDone(size_t count) { done_.fetch_add(count, std::memory_order_relaxed); }
    size_t Done() const { return done_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<size_t> done_{0};
};

// For work that may run without a control.
inline bool StopAsked(const WorkControl* control) {
    return control != nullptr && control->StopAsked();
}
inline void CountDone(WorkControl* control, size_t count) {
    if (control != nullptr) {
        control->CountDone(count);
    }
}

} // namespace quarix
