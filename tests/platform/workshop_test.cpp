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

// A slice starts no step once its time is up, and cuts none: a step longer
// than the slice is the slice's only one.
TEST(Workshop, ASliceStartsNoStepAfterItsTimeAndAJobKeepsItsPlace) {
  Workshop workshop;
  std::vector<std::string> log;
  auto slow = [&log, done = 0]() mutable {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log.push_back("slow" + std::to_string(++done));
    return done == 2;
  };
  workshop.add(slow);
  workshop.add(logging_job("next", 1, log));
  workshop.run_for(2);
  EXPECT_EQ(log, (std::vector<std::string>{"slow1"}));
  workshop.run_for(0);
  EXPECT_EQ(log, (std::vector<std::string>{"slow1", "slow2"})) << "one step at least";
  workshop.run_for(1000);
  EXPECT_EQ(log.back(), "next1");
  EXPECT_TRUE(workshop.idle());
  workshop.run_for(1000);  // nothing to do: back at once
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
