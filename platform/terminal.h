// The console and keyboard of the running program: the terminal when standard output
// (or input) is one, plain output and no keyboard otherwise.
#pragma once

#include <memory>

#include "platform/console.h"
#include "platform/keyboard.h"

namespace quillo {

std::unique_ptr<Console> OpenConsole();
std::unique_ptr<Keyboard> OpenKeyboard();

}  // namespace quillo
