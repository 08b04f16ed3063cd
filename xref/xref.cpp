#include "xref/xref.h"

#include "platform/file_system.h"

namespace quillo {

PassResult RunCrossReference(Run&, LineReader&, LineWriter&) {
  return PassResult::Done();
}

}  // namespace quillo
