#include "platform/terminal.h"

#include "platform/plain_console.h"

namespace quillo {

std::unique_ptr<Console> OpenConsole() {
  return std::make_unique<PlainConsole>();
}

std::unique_ptr<Keyboard> OpenKeyboard() {
  return std::make_unique<NullKeyboard>();
}

}  // namespace quillo
