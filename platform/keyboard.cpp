/*
 * Plays back a queue of keys from its front.
 */
#include "platform/keyboard.h"

namespace quillo {

int ScriptedKeyboard::Poll() {
  // Read ignores this count and takes a key at once.
  if (polls_before_key > 0) {
    --polls_before_key;
    return kNoKey;
  }
  if (keys.empty()) return kNoKey;
  int key = keys.front();
  keys.pop_front();
  return key;
}

int ScriptedKeyboard::Read() {
  if (keys.empty()) return kKeyGone;
  int key = keys.front();
  keys.pop_front();
  return key;
}

}  // namespace quillo
