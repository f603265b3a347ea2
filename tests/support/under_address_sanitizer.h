#pragma once
// UNDER_ADDRESS_SANITIZER is defined in a build under the address sanitizer,
// whose allocator is not the C library's: a test of what that one does skips.
// g++ tells of the sanitizer by __SANITIZE_ADDRESS__, clang by __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
