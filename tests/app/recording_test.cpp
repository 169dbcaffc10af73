// A recording written into a pipe whose reader goes away: the game is not
// killed, it says once that the recording stopped and plays on.
#include "app/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace quillon {
namespace {

TEST(ReplayFile, APipeWhoseReaderWentAwayStopsTheRecordingOnceAndNothingElse) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string error;
  ::testing::internal::CaptureStderr();
  auto file = ReplayFile::create("/proc/self/fd/" + std::to_string(ends[1]), &error);
  ASSERT_TRUE(file) << error;
  ::close(ends[0]);
  ::close(ends[1]);
  // More than a pipe holds, so that writes go on failing after the first.
  for (int i = 0; i < 200; ++i) file->write(std::string(4096, 'x') + "\n");
  file.reset();
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("quillon: the recording stopped: cannot write /proc/self/fd/"), std::string::npos) << said;
  EXPECT_NE(said.find("Broken pipe"), std::string::npos) << said;
  EXPECT_EQ(said.find("recording stopped"), said.rfind("recording stopped")) << "said once: " << said;
  struct sigaction now {};
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace quillon
