#pragma once
// The program's version and the window's caption after start-up; both come from
// the project's version (the build defines VANTREL_VERSION).

namespace vantrel {

inline constexpr const char* program_version = VANTREL_VERSION;
inline constexpr const char* editor_caption = "Vantrel " VANTREL_VERSION;

}  // namespace vantrel
