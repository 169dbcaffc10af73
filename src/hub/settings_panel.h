#pragma once
// The four small buttons of the front screen (settings, like, more games,
// leaderboard) and the settings panel: a modal popup with the music and sound
// switches, the reset and credits buttons and a close button. The switches
// are saved at once; the music switch pauses the title music rather than
// stopping it, so switching it on again resumes where it was.
#include <array>
#include <cstdint>

#include "hub/hub_kit.h"
#include "hub/slides.h"

namespace quillon {

// Creates the four small buttons, which grow in from nothing.
void create_front_buttons(Engine& engine);

// A small round button of the front screen that grows in and bounces when pressed.
class SmallButton : public FrontScreenObject {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;
  double scale() const { return bounce_.scale(); }
  // Drawn dimmed when it would do nothing: a store button with no address set.
  virtual bool live() const { return true; }

 protected:
  explicit SmallButton(const char* picture) : picture_(picture) {}
  // True when a press may act: nothing lies over the front screen.
  bool may_press() const;
  void bounce() { bounce_.drop(0.8); }

 private:
  const char* picture_;
  PressBounce bounce_{0};
};

class settings : public SmallButton {
 public:
  QUILLON_KIND(settings)
  settings() : SmallButton("hub_settings_button") {}
  void on_press() override;
};

class like : public SmallButton {
 public:
  QUILLON_KIND(like)
  like() : SmallButton("hub_like_button") {}
  void on_press() override;
  bool live() const override;
};

class more_games : public SmallButton {
 public:
  QUILLON_KIND(more_games)
  more_games() : SmallButton("hub_more_games_button") {}
  void on_press() override;
  bool live() const override;
};

// Opens the world board's panel (board_panel.h).
class leaderboard : public SmallButton {
 public:
  QUILLON_KIND(leaderboard)
  leaderboard() : SmallButton("hub_leaderboard_button") {}
  void on_press() override;
};

// The panel lies over the front screen until its closing starts, as
// `settings_open` says; the flag and the panel change together.
class settings_box : public Panel {
 public:
  QUILLON_KIND(settings_box)
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  Layer layer() const override { return Layer::settings; }
  bool covering() const override { return !motion_.closing() && !motion_.gone(); }
  void start_closing() { motion_.close(); }
  const PopupMotion& motion() const { return motion_; }

 private:
  // Once, in the frame the panel has opened.
  void make_controls();
  PopupMotion motion_{hub_popup};
};

// One row of the panel: a wide button with an icon and a label.
class SettingsControl : public Object {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  Box box() const override;

 protected:
  // True when a press may act (nothing lies over the panel); starts the bounce.
  bool may_press();
  // The picture frame and alpha the row is drawn with.
  virtual int picture_frame() const { return 0; }
  virtual double alpha() const { return 1; }
  explicit SettingsControl(const char* picture) : picture_(picture) {}

 private:
  const char* picture_;
  PressBounce bounce_;
};

class music_option : public SettingsControl {
 public:
  QUILLON_KIND(music_option)
  music_option() : SettingsControl("hub_music_option") {}
  void on_step() override;
  static constexpr const char* music = "music_title";
  void on_press() override;

 protected:
  int picture_frame() const override;
  double alpha() const override;
};

class sound_option : public SettingsControl {
 public:
  QUILLON_KIND(sound_option)
  sound_option() : SettingsControl("hub_sound_option") {}
  void on_press() override;

 protected:
  int picture_frame() const override;
  double alpha() const override;
};

// Asks "Reset all progress?" before anything is lost.
class reset : public SettingsControl {
 public:
  QUILLON_KIND(reset)
  reset() : SettingsControl("hub_reset_option") {}
  void on_press() override;
};

class credits : public SettingsControl {
 public:
  QUILLON_KIND(credits)
  credits() : SettingsControl("hub_credits_option") {}
  void on_press() override;
};

// The panel's close button; it removes the four controls itself.
class exit_settings : public Object {
 public:
  QUILLON_KIND(exit_settings)
  explicit exit_settings(std::array<uint64_t, 4> controls = {}, uint64_t panel = 0)
      : controls_(controls), panel_(panel) {}
  void on_create() override;
  void on_press() override;
  void on_draw() override;
  Box box() const override;

 private:
  std::array<uint64_t, 4> controls_;
  uint64_t panel_;
};

}  // namespace quillon
