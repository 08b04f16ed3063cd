#include "driver/install_menu.h"

namespace quillo {

MenuResult InstallMenu(Console&, Keyboard&, Run&, const std::string&) {
  return {};
}

}  // namespace quillo
