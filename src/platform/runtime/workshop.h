#pragma once
// Work done behind the frames: the pictures and sounds that a coming room
// needs. A job is cut into steps (one frame of a picture, a piece of a song)
// and called until it says it is done, so that the browser, which has no
// threads here, can run it in slices between frames, while natively worker
// threads run it beside the frame loop. Jobs start in the order they came.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillon {

class Workshop {
 public:
  // One step of a job; true when the job is done.
  using Job = std::function<bool()>;

  Workshop() = default;
  // Stops the workers after the steps they are on; jobs not done are dropped.
  ~Workshop();
  Workshop(const Workshop&) = delete;
  Workshop& operator=(const Workshop&) = delete;

  // Starts worker threads that take jobs as they come (none where threads are not available).
  void start_threads(int count);
  int threads() const { return static_cast<int>(workers_.size()); }

  void add(Job job);
  // Runs steps on this thread for about this long: the browser's slice of a frame.
  void run_for(double milliseconds);
  // Every job done, on this thread as far as no worker has it.
  void finish();
  bool idle() const;

 private:
  void work();
  bool take(Job& job);  // with lock_ held

  mutable std::mutex lock_;
  std::condition_variable wake_, settled_;
  std::deque<Job> jobs_;
  int running_ = 0;  // jobs taken and not done yet
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace quillon
