#pragma once

// A build with AddressSanitizer runs several times slower: the time limits of tests grow by this.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSanitizerSlowdown = 5;
#else
constexpr int kSanitizerSlowdown = 1;
#endif
