/*
 * Runs queued jobs step by step on workers, in slices through run_for(), or to the end through
 * finish(). The lock guards the queue and the counters but is free during a step, so a step may
 * call add(). A taken job counts in running_ until it is done or put back.
 */
#include "platform/runtime/workshop.h"

#include <chrono>

namespace quillon {

Workshop::~Workshop() {
  {
    std::lock_guard hold(lock_);
    // Set under the lock, so a worker about to wait cannot miss the wake-up and block join().
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void Workshop::start_threads(int count) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
#else
  (void)count;
#endif
}

bool Workshop::take(Job& job) {
  if (jobs_.empty()) return false;
  job = std::move(jobs_.front());
  jobs_.pop_front();
  ++running_;
  return true;
}

void Workshop::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock hold(lock_);
      wake_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      take(job);
    }
    bool stopped = false;
    while (!job()) {
      std::lock_guard hold(lock_);
      if (stopping_) {
        stopped = true;
        break;
      }
    }
    std::lock_guard hold(lock_);
    --running_;
    settled_.notify_all();
    if (stopped) return;
  }
}

void Workshop::add(Job job) {
  {
    std::lock_guard hold(lock_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Workshop::run_for(double milliseconds) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::duration<double, std::milli>(milliseconds);
  // At least one step runs, even for a time of zero.
  do {
    Job job;
    {
      std::lock_guard hold(lock_);
      if (!take(job)) return;
    }
    bool done = job();
    std::lock_guard hold(lock_);
    // Counting down and putting back happen under one lock, so idle() cannot miss an unfinished
    // job.
    --running_;
    // An unfinished job keeps its place at the front.
    if (!done) jobs_.push_front(std::move(job));
    settled_.notify_all();
  } while (clock::now() < end);
}

void Workshop::finish() {
  for (;;) {
    Job job;
    {
      std::unique_lock hold(lock_);
      if (!take(job)) {
        // An empty queue is not the end: a job held by another thread may still return to it.
        settled_.wait(hold, [this] { return running_ == 0 || !jobs_.empty(); });
        if (jobs_.empty()) return;
        continue;
      }
    }
    while (!job()) {
    }
    std::lock_guard hold(lock_);
    --running_;
    settled_.notify_all();
  }
}

bool Workshop::idle() const {
  std::lock_guard hold(lock_);
  return jobs_.empty() && running_ == 0;
}

}  // namespace quillon
