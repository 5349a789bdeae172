#pragma once
// Building a kernel twice, for plain x86-64 (SSE2) and for AVX2 with FMA, and choosing at run time:
// write the body once as an ALBUMORA_INLINE function, and two thin wrappers, one plain and one marked
// ALBUMORA_AVX2, that call it; the compiler inlines the body into each and vectorises it for that
// target. Call the AVX2 wrapper only when haveAvx2() says so. On other processors both are the plain
// build.
#if defined(__x86_64__) || defined(__i386__)
#define ALBUMORA_X86 1
#define ALBUMORA_AVX2 __attribute__((target("avx2,fma")))
#else
#define ALBUMORA_X86 0
#define ALBUMORA_AVX2
#endif
#define ALBUMORA_INLINE inline __attribute__((always_inline))

#include <cstdlib>

// ALBUMORA_IMAGING_NO_AVX2 in the environment keeps to the plain build, to test it on a machine that
// has AVX2.
inline bool haveAvx2()
{
#if ALBUMORA_X86
    static const bool have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")
                             && !std::getenv("ALBUMORA_IMAGING_NO_AVX2");
    return have;
#else
    return false;
#endif
}
