// Sets flush-to-zero and denormals-are-zero for the current thread while in scope, restoring the
// previous mode on exit, so that decaying signals never fall into slow denormal arithmetic.
#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

class ScopedFlushDenormals
{
public:
#if defined(__SSE__) || defined(__x86_64__)
    ScopedFlushDenormals() noexcept : savedMode(_mm_getcsr())
    {
        _mm_setcsr(savedMode | kFlushToZero | kDenormalsAreZero);
    }
    ~ScopedFlushDenormals()
    {
        _mm_setcsr(savedMode);
    }
#else
    ScopedFlushDenormals() noexcept = default;
#endif
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
#if defined(__SSE__) || defined(__x86_64__)
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned savedMode;
#endif
};
