#include "driver/help.h"

namespace quillo {

void ShowHelp(Console&, Keyboard&, const Run&) {}

}  // namespace quillo
