#pragma once
// The two programme reads as pure pieces. The programme reply: a character the app
// ignores, "#", another ignored character, then the seven days, Monday first, each
// followed by ","; a day without its "," is absent, and what follows the seventh
// "," is ignored. The profile reply: "#", an ignored character, then up to ten
// entries id "," value ",".
#include <array>
#include <map>
#include <optional>
#include <string>

#include "core/Datos.h"

namespace zelvo {

using WeekProgramme = std::array<Text, 7>;

// The seven days; absent when the second character is not "#".
std::optional<WeekProgramme> parseProgramme(const std::string& reply);

// Every profile id 0 to 9, "0" for one the reply does not carry; absent when the
// first character is not "#". An entry whose id is not 0 to 9 is skipped.
std::optional<std::map<int, std::string>> parseProfiles(const std::string& reply);

}  // namespace zelvo
