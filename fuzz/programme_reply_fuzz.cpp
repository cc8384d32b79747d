// The programme and profile replies: never crash; the first byte picks the reply,
// the rest is its text. A day is stored only as a full day (96 digits) that the
// reply holds between two ","; a profile only under an id 0 to 9 with a number.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/Format.h"
#include "service/ProgrammeDay.h"
#include "service/ProgrammeReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    const auto week = zelvo::parseProgramme(reply);
    FUZZ_CHECK(week.has_value() == (reply.size() >= 2 && reply[1] == '#'));
    if (!week) return 0;
    for (const zelvo::Text& day : *week) {
      if (!day) continue;
      FUZZ_CHECK(zelvo::isFullDay(*day));
      FUZZ_CHECK(reply.find(*day + ",") != std::string::npos);
    }
    return 0;
  }
  const auto profiles = zelvo::parseProfiles(reply);
  FUZZ_CHECK(profiles.has_value() == (!reply.empty() && reply[0] == '#'));
  if (!profiles) return 0;
  FUZZ_CHECK(profiles->size() <= 10);
  for (const auto& [id, value] : *profiles) {
    FUZZ_CHECK(id >= 0 && id <= 9);
    FUZZ_CHECK(zelvo::parseNumber(value).has_value());
  }
  return 0;
}
