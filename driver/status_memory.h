// What ShowStatus last wrote on the screen, kept with the status values so that a call
// writes only what changed since the last one (most calls change nothing but the
// spinner). It never changes a result.
#pragma once

#include <array>
#include <string>

namespace quillo {

struct StatusMemory {
  const void* console = nullptr;  // the console written on; null when nothing is shown yet
  std::array<long long, 10> counts{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  long long bytes_read = -1;
  long long file_length = -1;
  std::string percent;                // the share of the file read, as written
  long long percent_hundredths = -1;  // the same in hundredths; -1 near a tie
  std::string pass_label;
  std::string comment;
  std::string start_time;
  std::string time;                // the time text last taken from the clock
  long long time_at = -1;          // the hundredth of a second it was taken in
  long long refreshed_ms = -1000;  // when the console was last asked to bring the terminal up
  // Calls between two refreshes of a terminal write nothing and only count the turns
  // of the spinner they owe: the cells are written and the spinner turned at the next
  // refresh, or by CatchUpStatus before a forced one.
  bool behind = false;
  long long turns_owed = 0;
};

}  // namespace quillo
