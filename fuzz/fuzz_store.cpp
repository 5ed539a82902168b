// The saved-state load path: any bytes as the store's file, opened as the program opens
// it (the first byte chooses a file of the data folder or one named with --store), then
// the wallet and the sound levels read from it and a value written; then its game history
// read (every game, the newest whole) and a game added, and the file read again read-only
// as --stats reads it.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "history/history_table.h"
#include "services/sqlite_store.h"
#include "sound/sound_master.h"
#include "wallet/wallet.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::fuzz::quiet();
  const char* shm = "/dev/shm";
  folder = (std::filesystem::is_directory(shm) ? std::filesystem::path(shm) : std::filesystem::temp_directory_path()) /
           ("bw-fuzz-store-" + std::to_string(::getpid()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path path = folder / "store.db";
  const bool named = size > 0 && (data[0] & 1) != 0;
  if (size > 0) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                                static_cast<std::streamsize>(size - 1));
  }
  {
    auto saved = bw::openStoreFile(path, named ? bw::StoreOrigin::Named : bw::StoreOrigin::DataFolder);
    bw::setStore(saved.get());
    bw::readWallet();
    bw::SoundMaster::initSoundLevels();
    bw::updateHeartNumByCurrentTime();
    bw::changeCoinNum(1);
    if (auto* onDisk = dynamic_cast<bw::SqliteStore*>(saved.get())) {
      bw::history::HistoryTable games(*onDisk);
      (void)games.games();
      (void)games.game(games.lastId());
      bw::history::GameRecord g;
      g.level = 1;
      g.events = {{3, bw::history::ReplayEvent::Kind::Card, 1, 0}};
      (void)games.add(g);
    }
    bw::setStore(nullptr);
  }
  std::string why;
  if (auto readOnly = bw::history::HistoryTable::readOnly(path, &why)) (void)readOnly->games();
  bw::SoundMaster::reset();
  return 0;
}
