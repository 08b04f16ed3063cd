#include "driver/settings_record.h"

#include "driver/settings.h"

namespace quillo {

namespace {

// Read through volatile accesses, so the compiler keeps the bytes in the image and
// never folds the factory values into the code.
__attribute__((used)) volatile const char kRecordConstant[37] =  // 36 bytes and the terminator
    "QX\xB1  1  1  0  1  0  2  0  0 U N C % ";

// Each byte one below the marker's, so the marker itself appears only in the record.
volatile const char kMarkerBelow[3] = {'P', 'W', '\xB0'};

}  // namespace

std::string StoredSettingsRecord() {
  std::string record;
  for (size_t i = 3; i < 3 + kRecordSize; ++i) record += kRecordConstant[i];
  return record;
}

std::string SettingsMarker() {
  std::string marker;
  for (size_t i = 0; i < 3; ++i) marker += static_cast<char>(kMarkerBelow[i] + 1);
  return marker;
}

}  // namespace quillo
