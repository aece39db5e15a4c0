// An atomic reference count that calls a callback with its object when the last reference is dropped.
#pragma once

#include <stddef.h>

#include <atomic>

typedef void(kiv_simple_completion_callback)(void* object);

struct kiv_ref_count
{
    std::atomic<size_t> ref_count;
    void* object;
    kiv_simple_completion_callback* on_zero_fn;
};

// Count 1.
void kiv_ref_count_init(kiv_ref_count* ref_count, void* object, kiv_simple_completion_callback* on_zero_fn);
// Returns the object.
void* kiv_ref_count_acquire(kiv_ref_count* ref_count);
// The callback runs on the thread that drops the last reference; returns the new count.
size_t kiv_ref_count_release(kiv_ref_count* ref_count);
