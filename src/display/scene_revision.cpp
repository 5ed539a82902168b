/*
 * Keeps one shared number that starts at 1 and only rises.
 */
#include "display/scene_revision.h"

namespace bw::display {
namespace {
std::uint64_t counter = 1;
}

std::uint64_t revision() { return counter; }
void markChanged() { ++counter; }

}  // namespace bw::display
