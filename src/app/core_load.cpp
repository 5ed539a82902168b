#include "app/core_load.h"

#include "app/screen_builders.h"
#include "core/console.h"

namespace bw {

void loadCore() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // The support library is in place (it is linked in); mark the start of this run's log.
  console::log("-------------------------");
  installScreenBuilders();
}

}  // namespace bw
