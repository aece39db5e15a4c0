// Release of memory that held a secret: zero bytes first, then the allocator.
#include "libpq/pq_secret.h"

#include <stdlib.h>
#include <string.h>

void pqFreeSecret(void* block, size_t len)
{
    if (block == nullptr)
        return;
    explicit_bzero(block, len);
    pqReleaseWipedBlock(block, len);
}

void pq_free_secret(char* secret)
{
    if (secret != nullptr)
        pqFreeSecret(secret, strlen(secret) + 1);
}

__attribute__((weak)) void pqReleaseWipedBlock(void* block, size_t len)
{
    free(block);
}
