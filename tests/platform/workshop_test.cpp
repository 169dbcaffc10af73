#include "platform/runtime/workshop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillon {
namespace {

// A job of `steps` steps that writes "<name><step>" to the log at each.
Workshop::Job logging_job(std::string name, int steps, std::vector<std::string>& log) {
  return [name, steps, &log, done = 0]() mutable {
    log.push_back(name + std::to_string(++done));
    return done == steps;
  };
}

TEST(Workshop, RunsJobsInTheOrderTheyCameAndFinishesThem) {
  Workshop workshop;
  std::vector<std::string> log;
  workshop.add(logging_job("a", 3, log));
  workshop.add(logging_job("b", 1, log));
  EXPECT_FALSE(workshop.idle());
  workshop.finish();
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "a3", "b1"}));
  EXPECT_TRUE(workshop.idle());
}

// Steps that take as long as they are told to on a clock the test moves.
struct TimedSteps {
  double now = 0;
  std::vector<std::string> log;

  Workshop::Job job(std::string name, std::vector<double> step_ms) {
    return [this, name, step_ms, done = size_t(0)]() mutable {
      now += step_ms[done];
      log.push_back(name + std::to_string(++done));
      return done == step_ms.size();
    };
  }
};

// A slice cuts no step: it starts one only when it is expected to end in
// time, judged by the job's last step, or by the longest first step of late
// for a job's first. A step that does not fit waits one slice, not two, and
// none when the slice is asked for one at least.
TEST(Workshop, ASliceStartsOnlyTheStepsExpectedToEndInTime) {
  Workshop workshop;
  TimedSteps steps;
  workshop.set_clock([&steps] { return steps.now; });
  workshop.add(steps.job("slow", {6, 6, 6}));
  workshop.add(steps.job("quick", {1, 1}));
  using Log = std::vector<std::string>;

  workshop.run_for(8);  // nothing known yet: the first step starts, the second would end at 12
  EXPECT_EQ(steps.log, (Log{"slow1"}));
  workshop.run_for(4);  // expected to take 6
  EXPECT_EQ(steps.log, (Log{"slow1"}));
  workshop.run_for(4);  // the last slice ran nothing: one step, whatever it takes
  EXPECT_EQ(steps.log, (Log{"slow1", "slow2"}));
  workshop.run_for(11);
  EXPECT_EQ(steps.log, (Log{"slow1", "slow2", "slow3"}))
      << "quick's first step is expected to take as long as the longest of late, 6, and 5 are left";
  workshop.run_for(7);
  EXPECT_EQ(steps.log, (Log{"slow1", "slow2", "slow3", "quick1", "quick2"}))
      << "quick's second step is expected to take as long as its first";

  EXPECT_TRUE(workshop.idle());
  workshop.run_for(0);  // nothing to do: back at once
  workshop.run_for(0);
  EXPECT_EQ(steps.log.size(), 5u);
}

// After a long step a job's next is expected to take half as long, and no
// less while the job lasts, whatever the short ones between took; a slice
// asked for one step at least runs one.
TEST(Workshop, AJobsLongStepHoldsItsNextBackHalfAsLong) {
  Workshop workshop;
  TimedSteps steps;
  workshop.set_clock([&steps] { return steps.now; });
  workshop.add(steps.job("varied", {1, 8, 1, 1, 1}));
  using Log = std::vector<std::string>;
  workshop.run_for(9);
  EXPECT_EQ(steps.log, (Log{"varied1", "varied2"}));
  workshop.run_for(5);  // the third is expected to take 8
  EXPECT_EQ(steps.log, (Log{"varied1", "varied2"}));
  workshop.run_for(3.5);  // owed: the third runs, and the fourth is expected to take 4
  EXPECT_EQ(steps.log, (Log{"varied1", "varied2", "varied3"}));
  workshop.run_for(0, true);
  EXPECT_EQ(steps.log, (Log{"varied1", "varied2", "varied3", "varied4"})) << "one at least, as asked";
  workshop.run_for(3.5);  // the fifth is expected to take 4, half the longest, not 2
  EXPECT_EQ(steps.log.size(), 4u);
  workshop.run_for(4);
  EXPECT_TRUE(workshop.idle());
}

// What a job's first step is expected to take fades as quicker jobs follow a
// long one, so that one long picture does not hold every later job to the
// slices without a frame; the many short steps of one job do not wash it out.
TEST(Workshop, TheLongestFirstStepOfLateFadesJobByJob) {
  struct Case {
    const char* what;
    int quick_jobs;
    int quick_steps;  // each
    bool next_runs;
  } cases[] = {
      {"right after it", 0, 0, false},
      {"after one job of forty quick steps", 1, 40, false},
      {"after forty quick jobs", 40, 1, false},
      {"after a hundred and twenty quick jobs", 120, 1, true},
  };
  for (const Case& c : cases) {
    Workshop workshop;
    TimedSteps steps;
    workshop.set_clock([&steps] { return steps.now; });
    workshop.add(steps.job("long", {9}));
    workshop.run_for(10);
    for (int j = 0; j < c.quick_jobs; ++j) workshop.add(steps.job("quick", std::vector<double>(c.quick_steps, 0.5)));
    workshop.run_for(100);
    workshop.add(steps.job("next", {1}));
    workshop.run_for(2);
    EXPECT_EQ(steps.log.back() == "next1", c.next_runs) << c.what;
  }
}

TEST(Workshop, WorkerThreadsDoTheJobsWhileTheCallerWaitsOrHelps) {
  Workshop workshop;
  workshop.start_threads(2);
  std::atomic<int> steps{0};
  for (int j = 0; j < 20; ++j)
    workshop.add([&steps, left = 5]() mutable {
      ++steps;
      return --left == 0;
    });
  workshop.finish();
  EXPECT_EQ(steps.load(), 100);
  EXPECT_TRUE(workshop.idle());
}

TEST(Workshop, GoingAwayStopsTheWorkersAndDropsWhatIsLeft) {
  std::atomic<int> steps{0};
  {
    Workshop workshop;
    workshop.start_threads(2);
    for (int j = 0; j < 4; ++j)
      workshop.add([&steps] {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;  // never done
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int after = steps.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(steps.load(), after);
}

}  // namespace
}  // namespace quillon
