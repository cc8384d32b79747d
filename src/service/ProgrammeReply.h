#pragma once
// The two programme reads as pure pieces. The programme reply: a character the app
// ignores, "#", another ignored character, then the seven days, Monday first, each
// followed by ","; what follows the seventh "," is ignored. The profile reply: "#",
// an ignored character, then up to ten entries id "," value ",". What a reply does
// not carry whole is left out, never filled in: a day without its "," or not 96
// digits is absent (not received), and so is a profile without its entry.
#include <array>
#include <map>
#include <optional>
#include <string>

#include "core/Datos.h"

namespace zelvo {

using WeekProgramme = std::array<Text, 7>;

// The seven days; absent when the second character is not "#".
std::optional<WeekProgramme> parseProgramme(const std::string& reply);

// The profiles the reply carries, by id; absent when the first character is not
// "#". An entry whose id is not 0 to 9, or whose value is not a number, is skipped;
// an entry cut short (without its two ",") ends the list.
std::optional<std::map<int, std::string>> parseProfiles(const std::string& reply);

}  // namespace zelvo
