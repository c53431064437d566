#pragma once

// The one place where the suite's versions live; the about boxes and the
// settings identity read them from here, never from literals of their own.
namespace Quarn {
// The library and build as a whole.
inline constexpr const char *versionText = "1.0.0";

// Each program's own version, as the other stations and users know it.
inline constexpr const char *skorbildVersion = "4.3.5.3";
inline constexpr const char *tafelwerkVersion = "4.3.5.3";
inline constexpr const char *uebungsuhrVersion = "2.2.0.3";
inline constexpr const char *lauscherVersion = "4.3.5.3";
} // namespace Quarn
