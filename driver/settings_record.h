// The default settings carried inside the executable: a 36-byte constant, the marker
// "QX" and byte 177 followed by the 33-byte record, which the install menu patches in
// the executable file. The marker occurs nowhere else in the binary.
#pragma once

#include <string>

namespace quillo {

// The 33 characters of the record as this executable carries them.
std::string StoredSettingsRecord();

// The three-byte marker, put together while the program runs so that no other
// constant of the binary holds it.
std::string SettingsMarker();

}  // namespace quillo
