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
#include <string>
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

  // The label names the job in last_slice (a picture's or a sound's name).
  void add(Job job, std::string label = {});
  // Runs steps on this thread that are expected to end within this long: the
  // browser's slice of a refresh. A step is expected to take as long as its
  // job's last one, or half the one before when that was longer, and never
  // less than half the job's longest (a job's steps differ, and a long one
  // comes again), a job's first as long as the longest first step of late (a
  // small picture is one step, a glyph of a font one of many). A step that is
  // not expected to fit waits for a later slice, but for one slice at most, and
  // a slice asked for one at least (a refresh without a game frame) runs one
  // whatever it takes, so that a slow machine still gets there.
  void run_for(double milliseconds, bool at_least_one = false);
  // The milliseconds run_for goes by (a steady clock by default).
  void set_clock(std::function<double()> now_ms) { now_ms_ = std::move(now_ms); }
  // Every job done, on this thread as far as no worker has it.
  void finish();
  bool idle() const;
  // The steps the last run_for ran, and how long each took: the page's trace of a long refresh.
  struct Step {
    std::string label;
    double ms = 0;
  };
  const std::vector<Step>& last_slice() const { return last_slice_; }

 private:
  struct Pending {
    Job job;
    std::string label;
    double expected_ms = -1;  // what its next step is expected to take; -1 before its first
    double longest_ms = 0;    // its longest step so far
  };
  void work();
  bool take(Pending& job);  // with lock_ held

  mutable std::mutex lock_;
  std::condition_variable wake_, settled_;
  std::deque<Pending> jobs_;
  std::function<double()> now_ms_;
  double lately_ms_ = 0;  // the longest first step of late, fading with each job
  bool owed_ = false;     // the last slice ran nothing while there was work
  int running_ = 0;       // jobs taken and not done yet
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::vector<Step> last_slice_;  // run_for's thread only
};

}  // namespace quillon
