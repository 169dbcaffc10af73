// The runtime's frame order, timers, creation and destruction rule,
// deactivation and queries, on small object kinds made for the test.
#include "platform/runtime/engine.h"

#include <gtest/gtest.h>

#include "platform/runtime/geometry.h"
#include "platform/runtime/replay.h"

namespace quillon {
namespace {

// Shared by the probes and the tests. It outlives each test, so the fixture empties it, and a test
// empties it again after its set-up to keep only what the frames themselves wrote.
std::vector<std::string> journal;

// Writes each event it handles to the journal under its own name, which makes the order of phases
// and instances readable.
class probe : public Instance {
 public:
  QUILLON_KIND(probe)
  explicit probe(std::string name = "p") : name_(std::move(name)) {}
  void on_create() override { journal.push_back(name_ + ".create"); }
  void on_step() override { journal.push_back(name_ + ".step"); }
  void on_draw() override { journal.push_back(name_ + ".draw"); }
  void on_press() override { journal.push_back(name_ + ".press"); }
  void on_alarm(int n) override { journal.push_back(name_ + ".alarm" + std::to_string(n)); }
  Box box() const override { return {x - 10, y - 10, x + 10, y + 10}; }

 private:
  std::string name_;
};

// Spawns a child from a chosen phase and destroys another instance.
class spawner : public Instance {
 public:
  QUILLON_KIND(spawner)
  void on_alarm(int) override { engine().create<probe>(0, 0, "timer_child"); }
  void on_step() override {
    if (!made_) engine().create<probe>(0, 0, "step_child");
    made_ = true;
    if (probe* victim = engine().first<probe>()) victim->destroy();
  }
  void on_draw() override {}

 private:
  bool made_ = false;
};

// A second kind that writes nothing, so it can stand beside probes without adding to the journal
// or to their count.
class other : public Instance {
 public:
  QUILLON_KIND(other)
  void on_draw() override {}
};

// Leaves the engine in "first", a room that starts without instances; "second" makes one probe on
// entry, which shows in the journal that the room was changed.
struct EngineTest : ::testing::Test {
  EngineTest() : engine(std::make_unique<FrameClock>(100)) {
    journal.clear();
    engine.add_room({"first", 1, {}});
    engine.add_room({"second", 2, [](Engine& e) { e.create<probe>(5, 5, "second_room"); }});
    engine.start("first");
  }
  FrameInput touch(double x, double y) {
    FrameInput input;
    input.fingers[0] = {true, x, y};
    return input;
  }
  Engine engine;
};

// The touch at (0, 0) lies in low's box and outside high's, which begins at 90. Steps go in order
// of creation, low first, while drawing goes from depth 10 down to -5, so high is drawn first.
TEST_F(EngineTest, OneFrameRunsTimersPressesStepsThenDrawsHighestDepthFirst) {
  auto* low = engine.create<probe>(0, 0, "low");
  auto* high = engine.create<probe>(100, 100, "high");
  low->depth = -5;
  high->depth = 10;
  low->alarm[3] = 1;
  journal.clear();
  engine.frame(touch(0, 0));
  std::vector<std::string> expected{"low.alarm3", "low.press", "low.step", "high.step", "high.draw", "low.draw"};
  EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, TimersFireOnReachingZeroAndIdleAtMinusOne) {
  auto* p = engine.create<probe>(0, 0);
  p->alarm[0] = 3;
  p->alarm[1] = 0;   // set to zero by hand: never fires
  p->alarm[2] += 2;  // an idle timer counts from -1: fires after one frame
  journal.clear();
  std::vector<int> fired_at;
  // Each firing is noted as frame * 10 + timer: 12 is timer 2 in frame 1, as -1 + 2 = 1, and 30 is
  // timer 0 in frame 3.
  for (int f = 1; f <= 5; ++f) {
    journal.clear();
    engine.frame({});
    for (const auto& entry : journal)
      if (entry.find("alarm") != std::string::npos) fired_at.push_back(f * 10 + (entry.back() - '0'));
  }
  EXPECT_EQ(fired_at, (std::vector<int>{12, 30}));
  EXPECT_EQ(p->alarm[0], -1);
}

// Starts its next timer from a timer's handler, as count-ins do.
class chain : public Instance {
 public:
  QUILLON_KIND(chain)
  void on_alarm(int n) override {
    fired.push_back({n, engine().frame_count()});
    // If the new timer were already counted down in the frame that sets it, timer 1 would fire at
    // frame 58 instead of 59.
    if (n < 2) alarm[n + 1] = 30;
  }
  void on_draw() override {}
  std::vector<std::pair<int, int64_t>> fired;
};

TEST_F(EngineTest, ATimerStartedByAHandlerCountsFromTheNextFrame) {
  auto* c = engine.create<chain>(0, 0);
  c->alarm[0] = 30;
  for (int f = 0; f < 100; ++f) engine.frame({});
  // Frame numbers count from 0: the first timer fires in the 30th frame, each next one 30 frames later.
  std::vector<std::pair<int, int64_t>> expected{{0, 29}, {1, 59}, {2, 89}};
  EXPECT_EQ(c->fired, expected);
}

TEST_F(EngineTest, InstancesMadeInAPhaseJoinTheLaterPhasesAndDestroyedOnesAreGoneAtOnce) {
  auto* s = engine.create<spawner>(0, 0);
  // The id is kept in place of the pointer, since the instance is gone after the frame and only
  // find can still be asked about it.
  uint64_t victim = engine.create<probe>(0, 0, "victim")->id();
  s->alarm[0] = 1;
  journal.clear();
  engine.frame({});
  // The timer's child steps and draws this frame; the step's child only draws.
  // The victim is destroyed in the spawner's step, so it neither steps nor draws.
  std::vector<std::string> expected{"timer_child.create", "step_child.create", "timer_child.step", "timer_child.draw",
                                    "step_child.draw"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(engine.count<probe>(), 2);
  EXPECT_EQ(engine.find(victim), nullptr);
}

// The point (52, 52) lies in the boxes of both a, 40 to 60, and b, 45 to 65, so one new press
// reaches two instances; the second frame, with the finger still down, adds none.
TEST_F(EngineTest, PressesReachEveryInstanceUnderANewPressOnly) {
  engine.create<probe>(50, 50, "a");
  engine.create<probe>(55, 55, "b");
  engine.create<probe>(300, 300, "far");
  journal.clear();
  engine.frame(touch(52, 52));
  engine.frame(touch(52, 52));  // held: no new press
  int presses = 0;
  for (const auto& entry : journal) presses += entry.find(".press") != std::string::npos;
  EXPECT_EQ(presses, 2);
}

TEST_F(EngineTest, DeactivatedInstancesNeitherRunNorExist) {
  auto* inside = engine.create<probe>(100, 100, "in");
  auto* outside = engine.create<probe>(500, 800, "out");
  auto* keeper = engine.create<other>(110, 110);
  inside->alarm[0] = 1;
  // Takes the instances inside the region, here only `inside`: `outside` stands at (500, 800), and
  // `keeper` stands within the region but is excepted.
  engine.deactivate_region(0, 0, 320, 480, true, keeper);
  journal.clear();
  engine.frame({});
  EXPECT_EQ(journal, (std::vector<std::string>{"out.step", "out.draw"}));
  EXPECT_EQ(engine.count<probe>(), 1);
  EXPECT_TRUE(engine.exists<other>());
  EXPECT_EQ(inside->alarm[0], 1) << "timers wait while deactivated";
  engine.activate_all();
  journal.clear();
  engine.frame({});
  EXPECT_EQ(journal.front(), "in.alarm0");
  (void)outside;
}

TEST_F(EngineTest, RoomChangesAtTheEndOfTheFrame) {
  engine.create<probe>(0, 0, "old");
  EXPECT_TRUE(engine.goto_room(2));
  // Requests that fail return false and leave the earlier one standing, so the frame still ends in
  // "second". Until then the old probe steps and draws as usual.
  EXPECT_FALSE(engine.goto_room(99));
  EXPECT_FALSE(engine.goto_room("nowhere"));
  journal.clear();
  engine.frame({});
  EXPECT_EQ(journal, (std::vector<std::string>{"old.step", "old.draw", "second_room.create"}));
  EXPECT_EQ(engine.room().name, "second");
  EXPECT_EQ(engine.count<probe>(), 1);
}

// Angles run anticlockwise from the right, in degrees. Because y grows downward, (0, -10) is up
// and gives 90, while (0, 10) is down and gives 270.
TEST(Geometry, DistanceAndDirectionOnAScreenWhoseYGrowsDownward) {
  EXPECT_DOUBLE_EQ(point_distance(0, 0, 3, 4), 5);
  struct Case {
    double x, y, degrees;
  } cases[] = {{10, 0, 0}, {0, -10, 90}, {-10, 0, 180}, {0, 10, 270}, {10, -10, 45}};
  for (const Case& c : cases) EXPECT_NEAR(point_direction(0, 0, c.x, c.y), c.degrees, 1e-9) << c.x << "," << c.y;
}

TEST(RandomNumbers, AreRepeatableAndInRange) {
  Random a(7), b(7);
  for (int i = 0; i < 1000; ++i) {
    int whole = a.whole_range(-3, 3);
    EXPECT_EQ(whole, b.whole_range(-3, 3));
    EXPECT_GE(whole, -3);
    EXPECT_LE(whole, 3);
    double real = a.real(2.5);
    EXPECT_EQ(real, b.real(2.5));
    EXPECT_GE(real, 0);
    EXPECT_LT(real, 2.5);
  }
}

TEST(InputScripts, HoldTouchesUntilReleasedAndRejectBadLines) {
  auto script = InputScript::parse("# a tap and a key\n2 press 0 10 20\n4 move 0 15 25\n5 release 0\n6 key up\n");
  ASSERT_TRUE(script);
  EXPECT_FALSE(script->at(1).fingers[0].down);
  EXPECT_TRUE(script->at(2).fingers[0].down);
  // The comma runs frame 3 first and keeps the result of frame 4, so the frames are asked for in
  // rising order without a gap.
  FrameInput moved = (script->at(3), script->at(4));
  EXPECT_EQ(moved.fingers[0].x, 15);
  EXPECT_FALSE(script->at(5).fingers[0].down);
  EXPECT_TRUE(script->at(6).key_up);
  EXPECT_FALSE(script->at(7).key_up);

  for (const char* bad : {"x press 0 1 1", "3 press 2 1 1", "3 jump", "3 press 0 1", "3 key left", "3 release 0 9"}) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace quillon
