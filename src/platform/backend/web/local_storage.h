#pragma once
// The save text in the browser's localStorage, under one key. A browser can
// refuse storage (private windows, storage switched off, a full quota): then
// loads find nothing, stores fail, the save store keeps the progress in memory
// and the page shows that progress will not be saved, until a store succeeds.
// Only the tab that plays writes (page.js holds the Web Lock): a tab that lost
// it to another owns the save no more, from the moment the page heard of it.
#include <string>

#include "platform/save/store.h"

namespace quillon {

class LocalStorageSave : public SaveBackend {
 public:
  explicit LocalStorageSave(std::string key = "quillon.ini");

  std::optional<std::string> load() override;
  bool store(const std::string& text) override;
  std::string describe() const override;
  std::string last_error() const override;
  bool owned() override;
  // A tab that lost the save reloads to play again: it never takes it back in place.
  bool take_over() override;
  std::string held_elsewhere() const override;

  // Whether the page may store at all (tried once, with a probe key).
  static bool available();

 private:
  std::string key_;
  std::string last_error_;
};

// Shows or hides the page's "progress will not be saved" note.
void show_unsaved_note(bool shown = true);

}  // namespace quillon
