// The save service: keeps the player's progress (the six public fields of PlayerData) in the
// file "PlayerData.data" in the application's private data directory. The game controller loads
// it once at its creation; a won level saves it at once.
#pragma once

#include <string>

#include "game/common/callback.h"
#include "game/common/singleton.h"

class SaveDate : public Singleton<SaveDate> {
public:
  // The save directory: empty until the first Init and whenever the platform has no storage.
  std::string filePath;
  // Joined to filePath as plain text, hence the leading slash.
  std::string fileName = "/PlayerData.data";

  // Takes the save directory from the platform and creates it when neither it nor the file is
  // there yet. Run at the start of every save and every load.
  void Init();

  // Writes the single PlayerData record. The file is replaced atomically: after a crash at any
  // moment it holds the previous save or this one. A save that cannot be written logs an error
  // and leaves the previous file as it was; the progress stays in memory. So does a record whose
  // file would be larger than the reader takes. Whether the record was written.
  bool SavePlayerDate();

  // Reads the file (writing the current record when there is none, and taking it as written)
  // and hands the record and `updateLine` to PlayerData::InitPlayerData. A file that cannot be read is moved aside,
  // never overwritten, and the game starts with fresh progress, saved as on a first start. The
  // first save of a first start, and the sweep of a crash's temporary files, wait until the
  // first frame is out (Stage::AfterFirstFrame); a game closed before still writes it.
  void LoadDate(CallBack updateLine);

private:
  // Moves an unreadable save out of the way; false when even that failed.
  bool MoveAside(const std::string& path, const std::string& why);

  // A save file that could be neither read nor moved aside: saves must not replace it, so the
  // player's old progress survives for someone to recover.
  std::string blocked_path_;
  // A first start's record, not yet written: a save before the first frame is out writes it.
  bool first_save_due_ = false;
};
