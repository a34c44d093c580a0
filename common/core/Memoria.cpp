#include "Memoria.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memoria {

void manterLiberada()
{
#if defined(__GLIBC__)
    // Setting them also stops glibc from moving the thresholds by itself after each large free.
    mallopt(M_MMAP_THRESHOLD, kBlocoMb * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, kMantidaMb * 1024 * 1024);
#endif
}

} // namespace Memoria
