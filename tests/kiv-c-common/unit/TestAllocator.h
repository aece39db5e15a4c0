// An allocator over malloc for tests: records every size it is asked for and counts what is still outstanding; it may
// be used from several threads.
#pragma once

#include "kiv-c-common/allocator.h"

#include <stdlib.h>

#include <mutex>
#include <vector>

struct TestAllocator
{
    kiv_allocator base{};
    std::vector<size_t> acquired; // sizes asked of mem_acquire, in order
    size_t outstanding = 0;       // blocks acquired and not yet released
    bool fail = false;            // mem_acquire returns null
    std::mutex lock;              // guards the records above

    // withRealloc/withCalloc: whether the record offers those optional functions.
    explicit TestAllocator(bool withRealloc = false, bool withCalloc = false)
    {
        base.mem_acquire = &TestAllocator::acquire;
        base.mem_release = &TestAllocator::release;
        base.mem_realloc = withRealloc ? &TestAllocator::reallocate : nullptr;
        base.mem_calloc = withCalloc ? &TestAllocator::zeroed : nullptr;
        base.impl = this;
    }
    TestAllocator(const TestAllocator&) = delete;
    TestAllocator& operator=(const TestAllocator&) = delete;

    kiv_allocator* get() { return &base; }

    static TestAllocator* self(kiv_allocator* a) { return static_cast<TestAllocator*>(a->impl); }
    static void* acquire(kiv_allocator* a, size_t size)
    {
        TestAllocator* t = self(a);
        std::lock_guard<std::mutex> guard(t->lock);
        t->acquired.push_back(size);
        if (t->fail)
            return nullptr;
        ++t->outstanding;
        return malloc(size);
    }
    static void release(kiv_allocator* a, void* ptr)
    {
        std::lock_guard<std::mutex> guard(self(a)->lock);
        --self(a)->outstanding;
        free(ptr);
    }
    static void* reallocate(kiv_allocator* a, void* ptr, size_t, size_t newsize)
    {
        std::lock_guard<std::mutex> guard(self(a)->lock);
        if (ptr == nullptr)
            ++self(a)->outstanding;
        return realloc(ptr, newsize);
    }
    static void* zeroed(kiv_allocator* a, size_t num, size_t size)
    {
        std::lock_guard<std::mutex> guard(self(a)->lock);
        ++self(a)->outstanding;
        return calloc(num, size);
    }
};
