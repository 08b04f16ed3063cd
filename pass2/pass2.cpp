#include "pass2/pass2.h"

#include "platform/file_system.h"

namespace quillo {

PassResult RunPass2(Run&, LineReader& source, LineWriter& work) {
  std::string line;
  while (source.ReadLine(&line)) work.WriteLine(line);
  return PassResult::Done();
}

}  // namespace quillo
