// The catalogue of screens (app/catalogue.h) is the list the program builds: each screen
// it names has a builder, and each builder's screen is in it.
#include "app/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "app/screen_builders.h"
#include "core/state_machine.h"

namespace bw {
namespace {

TEST(Catalogue, ListsEveryScreenTheProgramBuildsAndNoOther) {
  StateMachine& machine = stateMachine();
  machine.reset();
  installScreenBuilders();
  std::set<int> listed;
  for (const auto& screen : catalogue::kScreens) {
    EXPECT_TRUE(listed.insert(screen.state).second) << screen.name << " is listed twice";
    EXPECT_TRUE(machine.hasBuilder(screen.state)) << screen.name << " has no builder";
  }
  // No builder for a value the catalogue does not list (the values are small numbers).
  for (int state = -10; state <= 100; ++state) {
    if (!listed.contains(state)) {
      EXPECT_FALSE(machine.hasBuilder(state)) << "GameState " << state << " is not in the catalogue";
    }
  }
  for (const int state : listed) machine.setBuilder(state, {});
}

}  // namespace
}  // namespace bw
