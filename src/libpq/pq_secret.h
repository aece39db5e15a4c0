// Release of memory that held a secret (a password, token, key, or text that carries one): every such block is
// overwritten with zero bytes and then handed to pqReleaseWipedBlock, the one place where it goes back.
#pragma once

#include <stddef.h>

// Overwrites `len` bytes at `block` (from malloc) with zeros and releases it; null is ignored.
void pqFreeSecret(void* block, size_t len);
// The same for a heap text: its bytes up to and with the terminator; null is ignored.
void pq_free_secret(char* secret);
// Gives a wiped block back to the allocator. The library's definition is weak, so that a test program can supply
// its own and check that every block arrives all zero.
void pqReleaseWipedBlock(void* block, size_t len);
