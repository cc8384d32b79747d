#pragma once
// The homes screen's own texts: the label of a home row, the fixed
// mask that stands for a password, and its notices. Pure, so they can be checked
// as tables.
#include <optional>
#include <string>

#include "core/Notices.h"

namespace zelvo::homes {

// "home name", three blanks, "user name".
std::string rowText(const std::string& vivienda, const std::string& user);

// Shown in place of a password: always the same, whatever the password or its length.
inline constexpr const char* kHiddenPassword =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

NoticeDesc invalidPassword();
NoticeDesc homeSaved();
// The phone could not keep the home (a full disk, a damaged data.db).
NoticeDesc homeNotSaved();
NoticeDesc homeAlreadySaved();
NoticeDesc askDeleteHome();
NoticeDesc dataDeleted();
NoticeDesc askDeleteHomes();
NoticeDesc homesDeleted();
NoticeDesc noHome();
// The current home has no password stored (an earlier version could leave one):
// it is asked for in the choose section.
NoticeDesc passwordMissing();
NoticeDesc passwordEmpty();
NoticeDesc passwordSaved();

}  // namespace zelvo::homes
