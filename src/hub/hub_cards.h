#pragma once
// The shape of every modal panel of the hub, and the cards made in it: the
// reset question, the credits, the local records and the sponsor card of a
// rewarded video.
//
// A HubCard grows in over its backdrop with its own popup motion, holds
// buttons placed from its centre, and once open may make objects of its own
// (the rows of a shop, say), which go at once when it starts closing. It
// lies on a layer of the modal rule: while it exists nothing below that layer
// takes a press, and its own buttons obey what lies above it.
#include <string>
#include <vector>

#include "core/save_keys.h"
#include "hub/hub_kit.h"

namespace quillon {

// How a card looks and moves, and where it lies.
struct CardLook {
  const char* panel_picture;
  double height;
  PopupShape motion = hub_popup;
  Layer layer = Layer::card;
  double depth = -600;
};

class HubCard : public Panel {
 public:
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw() override;
  Box box() const override;                       // the whole room: every press is the card's to judge
  std::vector<Box> press_areas() const override;  // its buttons, once open
  Layer layer() const override { return look_.layer; }
  bool is_open() const { return motion_.open(); }
  const PopupMotion& motion() const { return motion_; }

 protected:
  explicit HubCard(const CardLook& look) : look_(look), motion_(look.motion) {}
  // Buttons are placed from the card's centre; `action` is passed to on_button.
  void add_button(const char* picture, double dx, double dy, double width, double height, int action);
  virtual void on_button(int action) = 0;
  // How a button looks now: its picture frame, and dimmed while it takes no press.
  virtual int button_frame(int /*action*/) const { return 0; }
  virtual bool button_live(int /*action*/) const { return true; }
  virtual void draw_content(double /*scale*/) {}
  // Once, in the frame the card has opened.
  virtual void on_open() {}
  // In the press that starts the closing: what the card made goes now.
  virtual void on_close() {}
  // Shrinks the card away with the menu-close sound.
  void close();
  // A line of text placed from the card's centre, scaled with the card.
  void draw_line(double dx, double dy, const std::string& text, double cap_height, Face face, Rgba color,
                 TextStyle::Align align, double scale);
  double top() const { return y - look_.height / 2; }

 private:
  struct Button {
    const char* picture;
    double dx, dy, width, height;
    int action;
    PressBounce bounce;
  };
  CardLook look_;
  std::vector<Button> buttons_;
  PopupMotion motion_;
};

// "Reset all progress?": yes starts a new game, no leaves everything as it was.
class reset_confirm : public HubCard {
 public:
  QUILLON_KIND(reset_confirm)
  enum Action { yes, no };
  reset_confirm();

 protected:
  void on_button(int action) override;
  void draw_content(double scale) override;
};

// The game, its fonts and the libraries it is built with, and their licences.
class credits_card : public HubCard {
 public:
  QUILLON_KIND(credits_card)
  credits_card();

 protected:
  void on_button(int action) override;
  void draw_content(double scale) override;
};

// One line of the records card: a mini-game's title and where its record
// lives (a score under "best", or a time under the two best-time sections).
struct RecordSource {
  std::string title;
  bool is_time = false;
  const SaveKey* record = nullptr;
  const SaveKey* record_fraction = nullptr;  // none for a score
};
// The lines come from the mini-game table, which lies above the hub and hands
// them down through this hook.
using RecordSources = std::vector<RecordSource> (*)();
void set_record_sources(RecordSources sources);
std::vector<RecordSource> record_sources_now();

// The best score or time of each mini-game, as the save file holds them.
class records_card : public HubCard {
 public:
  QUILLON_KIND(records_card)
  records_card();
  void on_create() override;
  // "41", "07\"15" or "-" for a mini-game without a record.
  const std::vector<std::string>& records() const { return records_; }

 protected:
  void on_button(int action) override;
  void draw_content(double scale) override;

 private:
  std::vector<RecordSource> sources_;
  std::vector<std::string> records_;
};

// Where the records card's row stands below its centre, of `rows`: 64 apart
// from 168 above it, closer when more rows than six must end above OK.
double record_row_dy(int row, int rows);

// The record texts of the mini-games, read from the open save file.
std::vector<std::string> read_records(SaveStore& save);

// The card of the local rewarded video: the seconds left, a progress bar,
// the coins on their way and a close button that gives the video up. Once
// the day's videos are watched it says when more come, with an OK button.
// Visible only while the video service shows it.
class sponsor_card : public Panel {
 public:
  QUILLON_KIND(sponsor_card)
  Layer layer() const override { return Layer::sponsor; }
  bool covering() const override { return showing(); }
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw() override;
  Box box() const override;
  std::vector<Box> press_areas() const override;  // its one button
  bool showing() const;
  // The lines it shows: "Coins in 30 s" and the like.
  std::string headline() const;
  std::string subline() const;

 private:
  Box button_box() const;
  PressBounce bounce_;
};

}  // namespace quillon
