#pragma once

// The one place where the suite's version lives; the about boxes and the
// settings identity read it from here.
namespace Quarn {
inline constexpr const char *versionText = "1.0.0";
}
