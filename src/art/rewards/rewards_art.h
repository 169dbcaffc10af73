#pragma once
// The pictures of the reward panels: the shop, the achievements and the gift.
#include "platform/render/picture.h"

namespace quillon::rewards_art {

void declare_achievement_pictures(SpriteBank& bank);
void declare_daily_gift_pictures(SpriteBank& bank);

}  // namespace quillon::rewards_art
