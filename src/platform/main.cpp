// Entry point of the brindlewick program.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core_load.h"
#include "app/scene_loaded.h"
#include "core/console.h"
#include "host/assets.h"
#include "host/bridges.h"
#include "host/sqlite_store.h"
#include "platform/headless/automation.h"
#include "platform/headless/headless_loop.h"
#include "platform/options.h"
#include "platform/sdl/mixer_audio.h"

namespace {

constexpr int kLogicFramesPerSecond = 30;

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

  if (!options.headless) {
    std::fputs("brindlewick: this build has no window yet; running headless (Ctrl+C to quit)\n", stderr);
  }
  if (options.assets) {
    if (!std::filesystem::is_directory(*options.assets)) {
      std::fprintf(stderr, "brindlewick: --assets: %s is not a folder\n", options.assets->c_str());
      return bw::kUsageExitCode;
    }
    bw::assets::setRoot(*options.assets);
  }
  // The host bridge: none unless asked for; an automation script logs the host calls.
  const std::unique_ptr<bw::HostBridge> hostBridge =
      bw::makeBridge(options.bridge.value_or(options.script ? "log" : "none"));
  bw::setBridge(hostBridge.get());
  // A script is read and checked before anything starts, and watches the start-up too.
  std::unique_ptr<bw::automation::ScriptRunner> runner;
  if (options.script) {
    runner = std::make_unique<bw::automation::ScriptRunner>();
    if (!runner->load(*options.script)) return bw::kUsageExitCode;
    runner->install();
  }
  bw::loadCore();
  if (!std::filesystem::is_directory(bw::assets::root())) {
    bw::console::log("assets: no asset folder at " + bw::assets::root().string());
  }
  // Saved data: the file named by --store, else the user's data folder. A file that
  // cannot be used leaves the game playable on a store in memory.
  const std::unique_ptr<bw::KeyValueStore> savedData =
      bw::openStoreFile(options.store ? std::filesystem::path(*options.store) : bw::defaultStorePath());
  bw::setStore(savedData.get());
  // Sound on the desktop; the headless program stays silent. Without an audio device the
  // game plays on without sound.
  std::unique_ptr<bw::MixerAudio> sound;
  if (!options.headless) {
    std::string why;
    sound = bw::MixerAudio::open(&why);
    if (sound) {
      bw::setAudio(sound.get());
    } else {
      bw::console::log("audio: " + why + "; playing without sound");
    }
  }
  if (runner && !runner->runBeforeStart()) return runner->run();
  bw::sceneLoaded();
  if (runner) {
    const int status = runner->run();
    bw::setBridge(nullptr);
    return status;
  }
  if (options.frames) {
    bw::headless::runFrames(*options.frames);
    return 0;
  }
  bw::headless::runPaced(kLogicFramesPerSecond);
}
