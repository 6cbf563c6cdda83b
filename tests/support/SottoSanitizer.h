#pragma once

// Whether this program was built with AddressSanitizer: a program so built refuses a library
// preloaded before its own, so the tests that preload one into the program skip themselves.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTOVO_SOTTO_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define ZENTOVO_SOTTO_ASAN 1
#endif

constexpr bool SottoAddressSanitizer()
{
#ifdef ZENTOVO_SOTTO_ASAN
    return true;
#else
    return false;
#endif
}
