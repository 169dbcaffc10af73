#pragma once
// The world board's panel, opened by the front screen's leaderboard button:
// one page per mini-game, paged with arrows, each with the top ten of that
// board and the player's own row, then (while the game sends) one per
// mini-game of the plays with pro gear, which rank on lists of their own; the switch that says whether the game may
// send, and the made-up name with a button that draws another. While the
// switch is off the pages show the player's own bests from the save. The
// first open puts the opt-in card over it: what is sent, what is not, Yes
// and Not now. Every state of the board is said in words: loading, offline,
// unreachable, not on this board yet.
#include <string>
#include <vector>

#include "hub/hub_cards.h"

namespace quillon {

class board_panel : public HubCard {
 public:
  QUILLON_KIND(board_panel)
  enum Action { back, forward, close_panel, switch_sending, redraw };
  board_panel();
  void on_create() override;
  void on_step() override;

  int page() const { return page_; }
  bool pro_gear_page() const;
  // What the page says now, line by line, as drawn (tests read these).
  std::string title() const;
  std::string subtitle() const;           // "Plays with pro gear" on their pages
  std::vector<std::string> rows() const;  // "1  Brave Otter 12  41 points  A", pro gear adds "  PRO"
  std::string own_line() const;           // "You: #123, 41 points", or the state of the board
  std::vector<std::string> notes() const;
  std::string name_line() const;

 protected:
  void on_button(int action) override;
  int button_frame(int action) const override;
  bool button_live(int action) const override;
  void draw_content(double scale) override;

 private:
  bool sending() const;
  int games() const { return static_cast<int>(sources_.size()); }
  int game() const { return games() > 0 ? page_ % games() : 0; }
  int page_count() const { return sending() ? 2 * games() : games(); }
  std::string value_text(long long value) const;
  std::vector<RecordSource> sources_;
  std::vector<std::string> own_bests_;
  int page_ = 0;
};

// "Join the world board?": what is sent and what is not, with Yes and Not now.
class board_opt_in : public HubCard {
 public:
  QUILLON_KIND(board_opt_in)
  enum Action { yes, not_now };
  board_opt_in();

 protected:
  void on_button(int action) override;
  void draw_content(double scale) override;
};

// The lines of the opt-in card, as drawn.
const std::vector<std::string>& board_opt_in_lines();

}  // namespace quillon
