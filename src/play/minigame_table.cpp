/*
 * Keeps a view of the mini-game rows and finds a row by number or by room. Installing stores that
 * view and hands functions to the loader, the records card and the selector; the two that read the
 * table do so when called, so they see whichever rows are installed then.
 */
#include "play/minigame_table.h"

#include "core/start_up.h"
#include "hub/hub_cards.h"
#include "hub/minigame_selector.h"
#include "play/selector.h"

namespace quillon {

namespace {

std::span<const MinigameRow> installed_rows;

std::vector<std::string> first_pictures_of_room(int room) {
  const MinigameRow* row = minigame_row_of_room(room);
  // A room without a row gets an empty list.
  return row ? row->first_pictures : std::vector<std::string>{};
}

std::vector<RecordSource> record_sources() {
  std::vector<RecordSource> sources;
  for (const MinigameRow& row : minigame_rows())
    sources.push_back({row.title, row.timed(), row.record, row.record_fraction});
  return sources;
}

}  // namespace

std::span<const MinigameRow> minigame_rows() { return installed_rows; }

const MinigameRow& minigame_row(int minigame) {
  std::span<const MinigameRow> rows = minigame_rows();
  if (rows.empty()) {
    // Static, so the returned reference stays valid when no rows are installed. Its function
    // pointers are null and must be tested before a call.
    static const MinigameRow none{};
    return none;
  }
  return minigame >= 0 && minigame < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(minigame)] : rows[0];
}

const MinigameRow* minigame_row_of_room(int room) {
  for (const MinigameRow& row : minigame_rows())
    if (row.room == room) return &row;
  return nullptr;
}

const MinigameRow& room_minigame_row(const Engine& engine) {
  const MinigameRow* row = minigame_row_of_room(engine.room().number);
  return row ? *row : minigame_row(0);
}

void install_minigame_table(std::span<const MinigameRow> rows) {
  installed_rows = rows;
  set_first_pictures_of_room(first_pictures_of_room);
  set_record_sources(record_sources);
  set_minigame_selector_opener(open_minigame_selector);
}

}  // namespace quillon
