#pragma once
// The entry the host calls once its first scene exists (the host names it __sceneLoaded;
// names with a leading double underscore are reserved in C++). Loads the core first if
// that has not happened yet.
#include "core/value.h"

namespace bw {

// The start-up sequence; the argument is ignored.
void sceneLoaded(const Value& argument = {});

// Installs the message templates and asks for the start screen, between the lines
// "setupStates, begin" and "setupStates, end".
void setupStates();

}  // namespace bw
