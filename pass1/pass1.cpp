#include "pass1/pass1.h"

#include "platform/file_system.h"

namespace quillo {

PassResult RunPass1(Run&, LineReader&) {
  return PassResult::Done();
}

}  // namespace quillo
