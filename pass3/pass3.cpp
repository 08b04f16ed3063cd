#include "pass3/pass3.h"

#include "platform/file_system.h"

namespace quillo {

PassResult RunPass3(Run&, LineReader& work, LineWriter& out) {
  std::string line;
  while (work.ReadLine(&line)) out.WriteLine(line);
  return PassResult::Done();
}

}  // namespace quillo
