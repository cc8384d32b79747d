#pragma once
// The app's colours, one place for all screens; they match the artwork under
// assets/images.
#include "runtime/Color.h"

namespace zelvo::palette {

inline constexpr rt::Color kBackground = rt::rgb(0xEEF3FA);  // behind everything
inline constexpr rt::Color kPanel = rt::rgb(0xFFFFFF);       // cards and boxes
inline constexpr rt::Color kPrimary = rt::rgb(0x2F6FD6);     // buttons, highlights
inline constexpr rt::Color kPrimaryDark = rt::rgb(0x17386E); // titles, indicators
inline constexpr rt::Color kPrimarySoft = rt::rgb(0xB9D0F2); // remaining part of bars
inline constexpr rt::Color kText = rt::rgb(0x1C263A);        // body text
inline constexpr rt::Color kTextMuted = rt::rgb(0x6B7A90);   // secondary text
inline constexpr rt::Color kPending = rt::rgb(0x9AA5B4);     // values waiting for the device
inline constexpr rt::Color kLine = rt::rgb(0xD3DCE8);        // separators
inline constexpr rt::Color kOk = rt::rgb(0x2E9D62);          // connected, on
inline constexpr rt::Color kWarn = rt::rgb(0xD6573B);        // disconnected, delete
inline constexpr rt::Color kOnPrimary = rt::rgb(0xFFFFFF);   // text on primary

}  // namespace zelvo::palette
