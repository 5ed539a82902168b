// Entry point of the brindlewick program.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/core_load.h"
#include "app/game_start.h"
#include "data/level_list.h"
#include "app/scene_loaded.h"
#include "core/console.h"
#include "core/game_config.h"
#include "core/state_machine.h"
#include "services/assets.h"
#include "services/bridges.h"
#include "display/display.h"
#include "services/saved_keys.h"
#include "services/sqlite_store.h"
#include "locales/available.h"
#include "locales/system_language.h"
#include "services/preferences.h"
#include "platform/headless/automation.h"
#include "game/game.h"
#include "history/daily.h"
#include "history/history_table.h"
#include "services/clock.h"
#include "platform/headless/headless_loop.h"
#include "platform/headless/monkey.h"
#include "platform/history_commands.h"
#include "view/replay_player.h"
#include "platform/options.h"
#include "platform/speech_dispatcher.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/late_audio.h"
#include "platform/sdl/screenshot.h"
#include "kit/reward_video.h"
#include "wallet/wallet.h"
#include "wallet/host_entry.h"

namespace {

// Writes the screenshot asked for with --screenshot; false (reported) when it cannot.
bool takeScreenshot(const bw::Options& options) {
  if (!options.screenshot) return true;
  std::string error;
  if (!bw::sdl::saveScreenshot(*bw::display::currentStage(), *options.screenshot, 800, 480, &error)) {
    std::fprintf(stderr, "brindlewick: %s\n", error.c_str());
    return false;
  }
  return true;
}

// The run stops after --frames or at the --screenshot-frame, whichever comes first.
std::optional<long> frameLimit(const bw::Options& options) {
  if (options.frames && options.screenshotFrame) return std::min(*options.frames, *options.screenshotFrame);
  return options.frames ? options.frames : options.screenshotFrame;
}

// The script's pictures without a window: the software renderer at the design size.
bool softwarePicture(const std::filesystem::path& file, bool, std::string* error) {
  return bw::sdl::saveScreenshot(*bw::display::currentStage(), file, 800, 480, error);
}

// The script played in a window: its frames are the window's, drawn as the loop draws
// them, and its pictures (and --screenshot at the end) are the window's pixels, so they
// show what a player sees.
int runScriptInWindow(const bw::Options& options, bw::automation::ScriptRunner& runner) {
  bw::sdl::DesktopSettings window;
  window.fullscreen = bw::prefs::on(bw::prefs::Switch::Fullscreen);
  window.windowWidth = options.windowWidth;
  window.windowHeight = options.windowHeight;
  window.inputScript = options.inputEvents;
  window.traceTouches = options.traceTouches;
  window.driver = [&](bw::sdl::WindowDriver& driver) {
    auto picture = [&driver](const std::filesystem::path& file, bool software, std::string* error) {
      if (software) {
        int w = 0, h = 0;
        driver.outputSize(w, h);
        return bw::sdl::saveScreenshot(*bw::display::currentStage(), file, w, h, error);
      }
      const bw::sdl::SurfacePtr shown = driver.picture(error);
      return shown && bw::sdl::writePng(shown.get(), file, error);
    };
    runner.setHost({.runFrames = [&driver](long frames) { driver.runFrames(frames); }, .screenshot = picture});
    int status = runner.run();
    std::string error;
    if (status == 0 && options.screenshot && !picture(*options.screenshot, false, &error)) {
      std::fprintf(stderr, "brindlewick: %s\n", error.c_str());
      status = 1;
    }
    return status;
  };
  const int status = bw::sdl::runDesktop(*bw::display::currentStage(), window);
  bw::setBridge(nullptr);
  SDL_Quit();
  return status;
}

// A replay without a window: as fast as it runs, to its end and its verdict.
int runReplayHeadless(const bw::Options& options, const bw::history::GameRecord& replay) {
  const long bound = static_cast<long>(replay.ticks) + 30 * 700;
  for (long frame = 0; frame < bound && !bw::replayFinished(); frame += 30) bw::headless::runFrames(30);
  if (!bw::replayFinished()) {
    bw::console::log("replay: the replay did not end within " + std::to_string(bound) + " frames");
    return 1;
  }
  if (!takeScreenshot(options)) return 1;
  return bw::replayEndedAsRecorded() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bw::ParsedOptions parsed = bw::parseOptions(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "brindlewick: %s\nTry 'brindlewick --help' for the options.\n", parsed.error.c_str());
    return bw::kUsageExitCode;
  }
  const bw::Options& options = parsed.options;
  if (options.help) {
    std::fputs(bw::usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("brindlewick %s\n", BW_VERSION);
    return 0;
  }
  if (const auto status = bw::runHistoryCommand(options)) return *status;
  if (const auto status = bw::prepareReplay(options)) return *status;

  std::error_code noFolder;  // the non-throwing form: the name may be too long to look up
  if (options.assets) {
    if (!std::filesystem::is_directory(*options.assets, noFolder)) {
      std::fprintf(stderr, "brindlewick: --assets: %s is not a folder\n", options.assets->c_str());
      return bw::kUsageExitCode;
    }
    bw::assets::setRoot(*options.assets);
  }
  // The host bridge: none unless asked for; an automation script logs the host calls.
  const std::string bridgeName = bw::effectiveBridge(options);
  const std::unique_ptr<bw::HostBridge> hostBridge = bw::makeBridge(bridgeName);
  bw::setBridge(hostBridge.get());
  // The sandbox plays the reward video as a short stand-in, then reports it watched.
  if (auto* sandbox = dynamic_cast<bw::SandboxBridge*>(hostBridge.get())) {
    sandbox->setAdPlayer([](int placement) {
      if (placement == bw::AdPlacement::REWARD_VIDEO) bw::playRewardVideoStandIn([] { bw::rewardVideoCoin(); });
    });
  }
  // The store channel, set as a phone's host sets it: the one asked for, else "free" when
  // no one takes payments, so that no button starts a purchase that cannot complete.
  if (options.channel) {
    bw::setGameChannel(*options.channel);
  } else if (bridgeName == "none") {
    bw::setGameChannel("free");
  }
  // The language: --lang, else the player's environment, else the configured default.
  if (options.language) {
    bw::GameConfig::setLanguage(*options.language);
  } else if (auto fromEnvironment = bw::strings::systemLanguage([](const char* name) { return std::getenv(name); })) {
    bw::GameConfig::setLanguage(std::string(*fromEnvironment));
  }
  // A script is read and checked before anything starts, and watches the start-up too.
  std::unique_ptr<bw::automation::ScriptRunner> runner;
  if (options.script) {
    runner = std::make_unique<bw::automation::ScriptRunner>();
    if (!runner->load(*options.script)) return bw::kUsageExitCode;
    runner->install();
  }
  bw::loadCore();
  if (!std::filesystem::is_directory(bw::assets::root(), noFolder)) {
    bw::console::log("assets: no asset folder at " + bw::assets::root().string());
  }
  if (options.level && *options.level > bw::Game::shippedLevels().size()) {
    std::fprintf(stderr, "brindlewick: --level %ld is not a level of this game: the levels are 1 to %d\n",
                 *options.level, bw::Game::shippedLevels().size());
    return bw::kUsageExitCode;
  }
  // Saved data: the file named by --store, else the user's data folder. A file that
  // cannot be used leaves the game playable on a store in memory.
  // The monkey never touches the player's saved game unless told to with --store. The
  // demonstration never writes one: it plays on a store in memory, a copy of the file
  // named by --store when there is one (the automatic player's bests and openings are not
  // the player's).
  // A replay plays on a store in memory holding the wallet its game began with.
  const std::unique_ptr<bw::KeyValueStore> savedData =
      options.replay  ? std::make_unique<bw::MemoryStore>()
      : options.demo  ? (options.store ? bw::copyOfStoreFile(*options.store) : std::make_unique<bw::MemoryStore>())
      : options.store ? bw::openStoreFile(*options.store, bw::StoreOrigin::Named)
      : options.monkey ? std::make_unique<bw::MemoryStore>()
                       : bw::openStoreFile(bw::defaultStorePath(), bw::StoreOrigin::DataFolder);
  bw::setStore(savedData.get());
  // The player's options, as the options panel stored them; the command line wins for
  // this run.
  if (options.fullscreen) bw::prefs::setForRun(bw::prefs::Switch::Fullscreen, true);
  bw::prefs::readStored(*savedData);
  if (!options.language) {
    if (auto chosen = bw::prefs::chosenLanguage(); chosen && bw::strings::hasTables(*chosen)) {
      bw::GameConfig::setLanguage(*chosen);
    }
  }
  // The history of games lives in the same file, beside the keys; a store in memory keeps
  // it in memory too (the built-in log).
  std::unique_ptr<bw::history::HistoryTable> historyTable;
  if (auto* onDisk = dynamic_cast<bw::SqliteStore*>(savedData.get())) {
    historyTable = std::make_unique<bw::history::HistoryTable>(*onDisk);
    bw::history::setGameLog(historyTable.get());
  }
  const auto replay = bw::pendingReplay();
  if (replay) {
    if (replay->level > bw::Game::shippedLevels().size()) {
      std::fprintf(stderr, "brindlewick: --replay %s: level %d is not a level of this game\n", options.replay->c_str(),
                   replay->level);
      return bw::kUsageExitCode;
    }
    bw::saved::write(*savedData, bw::saved::kCoins, replay->coinsBefore);
    bw::saved::write(*savedData, bw::saved::kHearts, replay->heartsBefore);
    bw::saved::write(*savedData, bw::saved::kTipShown, replay->help ? 0 : 1);
    bw::saved::write(*savedData, bw::saved::kFirstOpen, 1);
  }
  if (options.demo) {
    // The first level's help is for players; the demonstration plays straight on.
    bw::saved::write(*savedData, bw::saved::kTipShown, 1);
    bw::setDemoMode(true);
  }
  // Sound on the desktop, its device opened once the window shows its first frame (until
  // then the music and levels asked for are remembered); the headless program stays silent.
  // Without an audio device the game plays on without sound.
  std::unique_ptr<bw::LateAudio> sound;
  if (!options.headless && !runner) {  // a script remembers the sounds instead (expect-sound)
    sound = std::make_unique<bw::LateAudio>();
    bw::setAudio(sound.get());
  }
  // Speech: a script prints what would be said ("say: ..."); the window speaks through
  // the desktop's speech service when there is one; the headless program says nothing.
  bw::ConsoleSpeech spokenLines;
  std::unique_ptr<bw::SpeechDispatcher> voice;
  if (runner) {
    bw::setSpeech(&spokenLines);
  } else if (!options.headless) {
    voice = std::make_unique<bw::SpeechDispatcher>();
    bw::setSpeech(voice.get());
  }
  bw::speech().setLanguage(bw::GameConfig::language());
  if (options.seed) bw::Game::setDefaultSeed(static_cast<std::uint64_t>(*options.seed));
  if (runner && !runner->runBeforeStart()) return runner->run();
  if (options.monkey) {
    // The monkey's clock starts at a fixed time, so a seed replays the same run.
    bw::ManualClock startClock(1'766'448'000);  // 2025-12-23, midnight UTC
    bw::setClock(&startClock);
    bw::sceneLoaded();
    const std::uint64_t seed = static_cast<std::uint64_t>(options.seed.value_or(1));
    bw::monkey::Aim aim;
    if (options.level) aim.level = static_cast<int>(*options.level);
    aim.map = options.map;
    const bw::monkey::Result result = bw::monkey::run(*options.monkey, seed, startClock.nowSeconds(), aim);
    return result.failure.empty() ? 0 : 1;
  }
  bw::sceneLoaded();
  if (replay) {
    bw::startGameAt(replay->level);
    if (options.headless) return runReplayHeadless(options, *replay);
  } else if (options.level || options.demo) {
    bw::startGameAt(static_cast<int>(options.level.value_or(1)));
  } else if (options.daily) {
    bw::startDailyDeal(options.daily->empty() ? bw::history::formatDate(bw::history::today()) : *options.daily);
  } else if (options.map) {
    bw::changeState(bw::GameState::WORLDMAP);
  }
  if (runner && !options.headless) return runScriptInWindow(options, *runner);
  if (runner) {
    runner->setHost({.runFrames = {}, .screenshot = softwarePicture});
    int status = runner->run();
    if (status == 0 && !takeScreenshot(options)) status = 1;
    bw::setBridge(nullptr);
    return status;
  }
  const std::optional<long> frames = frameLimit(options);
  if (!options.headless) {
    bw::sdl::DesktopSettings window;
    window.fps = options.fps;
    window.fullscreen = bw::prefs::on(bw::prefs::Switch::Fullscreen);
    window.windowWidth = options.windowWidth;
    window.windowHeight = options.windowHeight;
    window.frames = frames;
    window.exitAfterFirstFrame = options.exitAfterFirstFrame;
    window.inputScript = options.inputEvents;
    window.traceTouches = options.traceTouches;
    window.traceDraws = options.traceDraws;
    window.sound = sound.get();
    int status = bw::sdl::runDesktop(*bw::display::currentStage(), window);
    if (status == 0 && !takeScreenshot(options)) status = 1;
    if (status == 0 && replay && bw::replayFinished() && !bw::replayEndedAsRecorded()) status = 1;
    // Close the audio device and the rest of SDL (its system connections) before exit.
    bw::setAudio(nullptr);
    sound.reset();
    bw::setBridge(nullptr);
    SDL_Quit();
    return status;
  }
  if (frames) {
    bw::headless::runFrames(*frames);
    return takeScreenshot(options) ? 0 : 1;
  }
  if (options.screenshot) {
    // No frame given: the screen after the first frame, when the first screen is up.
    bw::headless::runFrames(1);
    return takeScreenshot(options) ? 0 : 1;
  }
  bw::headless::runPaced(options.fps);
}
