/*
 * Runs queued jobs in steps, where a job returns true once it is done. Worker threads take jobs
 * from the queue, run_for() advances them within a time slice on the calling thread, and finish()
 * drains them. The queue, running_ and stopping_ are shared under lock_, which is released while a
 * step runs.
 */
#include "platform/runtime/workshop.h"

#include <algorithm>
#include <chrono>

namespace quillon {

Workshop::~Workshop() {
  {
    std::lock_guard hold(lock_);
    stopping_ = true;
    jobs_.clear();
  }
  // Joining happens outside the lock, because a worker needs it to see stopping_ and leave.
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

namespace {

// How much of the longest first step of late is still expected of the next job's first.
constexpr double fading = 0.98;
// And of a job's long step, of its next one: one long step does not hold the rest of the job back.
constexpr double step_fading = 0.5;

double steady_ms() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(clock::now().time_since_epoch()).count();
}

}  // namespace

// Call with lock_ held. Taking the job and raising running_ under one lock keeps idle() from
// reporting true while a job is in hand.
bool Workshop::take(Pending& job) {
  if (jobs_.empty()) return false;
  job = std::move(jobs_.front());
  jobs_.pop_front();
  ++running_;
  return true;
}

void Workshop::work() {
  for (;;) {
    Pending job;
    {
      std::unique_lock hold(lock_);
      wake_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      take(job);
    }
    bool stopped = false;
    while (!job.job()) {
      // Looks at stopping_ between steps, so the destructor waits for one step, not a whole job.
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

void Workshop::add(Job job, std::string label) {
  {
    std::lock_guard hold(lock_);
    jobs_.push_back({std::move(job), std::move(label)});
  }
  wake_.notify_one();
}

void Workshop::run_for(double milliseconds, bool at_least_one) {
  auto now = [this] { return now_ms_ ? now_ms_() : steady_ms(); };
  const double end = now() + milliseconds;
  bool ran = false;
  last_slice_.clear();
  for (;;) {
    Pending job;
    {
      std::lock_guard hold(lock_);
      if (jobs_.empty()) break;
      const Pending& next = jobs_.front();
      double expected = next.expected_ms >= 0 ? next.expected_ms : lately_ms_;
      // The first step may run whatever its estimate; later ones must fit. With 1 of 4 ms gone and
      // 3.5 expected, 4.5 exceeds 4 and the slice ends.
      if (!((owed_ || at_least_one) && !ran) && now() + expected > end) break;
      take(job);
    }
    const double start = now();
    bool done = job.job();
    const double took = now() - start;
    ran = true;
    last_slice_.push_back({job.label, took});
    std::lock_guard hold(lock_);
    --running_;
    if (job.expected_ms < 0) lately_ms_ = std::max(took, lately_ms_ * fading);
    // An unfinished job keeps its place at the front.
    if (!done) {
      job.longest_ms = std::max(job.longest_ms, took);
      // After a 20 ms step, 2 ms ones leave 10 expected: longest_ms keeps the estimate at half the
      // longest step.
      job.expected_ms = std::max({took, job.expected_ms * step_fading, job.longest_ms * step_fading});
      jobs_.push_front(std::move(job));
    }
    settled_.notify_all();
  }
  std::lock_guard hold(lock_);
  // A slice that ran nothing owes the next one a step, so a job expected to outlast every slice
  // still advances.
  owed_ = !ran && !jobs_.empty();
}

void Workshop::finish() {
  for (;;) {
    Pending job;
    {
      std::unique_lock hold(lock_);
      if (!take(job)) {
        // Another thread may hold the last job; wait until it settles or run_for() puts it back
        // unfinished.
        settled_.wait(hold, [this] { return running_ == 0 || !jobs_.empty(); });
        if (jobs_.empty()) return;
        continue;
      }
    }
    while (!job.job()) {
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
