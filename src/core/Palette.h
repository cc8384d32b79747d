#pragma once
// The app's colours, one place for all screens; they match the artwork under
// assets/images.
#include "runtime/Color.h"

namespace zelvo::palette {

inline constexpr rt::Color kBackground = rt::rgb(0xF5F8FD);   // behind everything
inline constexpr rt::Color kPanel = rt::rgb(0xFFFFFF);        // cards and boxes
inline constexpr rt::Color kPrimary = rt::rgb(0x2F6FDE);      // buttons, highlights
inline constexpr rt::Color kPrimaryDark = rt::rgb(0x17305F);  // titles, indicators
inline constexpr rt::Color kPrimarySoft = rt::rgb(0xE3EDFC);  // remaining part of bars
inline constexpr rt::Color kText = rt::rgb(0x1D2A43);         // body text
inline constexpr rt::Color kTextMuted = rt::rgb(0x5B6B84);    // secondary text
inline constexpr rt::Color kPending = rt::rgb(0xA0ACBD);      // values waiting for the device
inline constexpr rt::Color kLine = rt::rgb(0xD3DCE8);         // separators
inline constexpr rt::Color kOk = rt::rgb(0x2E9D62);           // connected, on
inline constexpr rt::Color kWarn = rt::rgb(0xD6573B);         // disconnected, delete
inline constexpr rt::Color kPanelBorder = rt::rgb(0xD6E0EC);
inline constexpr rt::Color kRising = rt::rgb(0xE9793A);
inline constexpr rt::Color kFalling = rt::rgb(0x2A93CF);
inline constexpr rt::Color kOnPrimary = rt::rgb(0xFFFFFF);  // text on primary

}  // namespace zelvo::palette
