#include "driver/status_screen.h"

#include "platform/clock.h"
#include "platform/console.h"

namespace quillo {

void PaintTitle(Console& console, const Run& run) {
  console.Locate(1, 1);
  console.Write("Larkspur Basic Formatter " + run.state.VersionText);
  console.NewLine();
  console.NewLine();
  console.NewLine();
  console.NewLine();
}

void PaintSummary(Console&, const Run&) {}

void ShowStatus(Console&, Clock&, Run&) {}

std::string InitialSpinner() {
  return "";
}

}  // namespace quillo
