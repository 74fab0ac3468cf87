#pragma once

// Whether this is the AddressSanitizer build (scripts/build-asan.sh). Its shadow memory takes
// terabytes of address space, so no process of it can run under a data or address ceiling.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSanitizerBuild = true;
#else
inline constexpr bool addressSanitizerBuild = false;
#endif
#else
inline constexpr bool addressSanitizerBuild = false;
#endif
