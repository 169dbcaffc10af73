#include "art/characters/rig.h"
#include "art/pictures.h"

namespace quillon {

void declare_character_pictures(SpriteBank& bank) {
  SpriteBank::Grouping hub(bank, picture_groups::hub);
  // The front screen shows all three at their heaviest: the girl at 40 %, the
  // men at 35 %. The girl's loop is the stats mat's state 0 at another origin.
  // The stats mat shows one character at one body state: each of its
  // pictures is a figure picture, made when a stats screen shows it.
  static constexpr float front_scale[3] = {0.4f, 0.35f, 0.35f};
  for (int c = 0; c < 3; ++c) {
    std::vector<IdleName> names{{body_picture_name(c, 0), stats_mat_origin_above_ground}};
    if (front_scale[c] == 0.4f)
      names.push_back({idle_picture_names[c], 0});
    else
      bank.declare(idle_loop(idle_picture_names[c], c, 0, front_scale[c]));
    for (PictureDecl& d : idle_loops(c, 0, 0.4f, names)) {
      if (d.name == body_picture_name(c, 0)) d.figure = Figure{c, 0};
      bank.declare(std::move(d));
    }
    for (int state = 1; state < 6; ++state) {
      PictureDecl d = idle_loop(body_picture_name(c, state), c, state, 0.4f, stats_mat_origin_above_ground);
      d.figure = Figure{c, state};
      bank.declare(std::move(d));
    }
  }
}

}  // namespace quillon
