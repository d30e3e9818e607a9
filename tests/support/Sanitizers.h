// Whether the test is built with a sanitizer, for the few cases that must know:
// QVX_TEST_ADDRESS_SANITIZED under the address sanitizer, QVX_TEST_SANITIZED
// under any (address, thread, memory). GCC and Clang say it in different ways.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QVX_TEST_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVX_TEST_ADDRESS_SANITIZED 1
#endif
#endif

#if defined(QVX_TEST_ADDRESS_SANITIZED) || defined(__SANITIZE_THREAD__)
#define QVX_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QVX_TEST_SANITIZED 1
#endif
#endif
