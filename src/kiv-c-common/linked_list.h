// An intrusive doubly linked list with head and tail sentinels: nodes live inside their owners, nothing allocates.
#pragma once

#include <stddef.h>

struct kiv_linked_list_node
{
    kiv_linked_list_node* next; // both null while the node is in no list
    kiv_linked_list_node* prev;
};

// Empty: head.next is &tail and tail.prev is &head; the outer pointers stay null. A list must not be copied.
struct kiv_linked_list
{
    kiv_linked_list_node head;
    kiv_linked_list_node tail;
};

inline void kiv_linked_list_init(kiv_linked_list* list)
{
    list->head = kiv_linked_list_node{&list->tail, nullptr};
    list->tail = kiv_linked_list_node{nullptr, &list->head};
}

inline bool kiv_linked_list_empty(const kiv_linked_list* list)
{
    return list->head.next == &list->tail;
}

// Well formed: the sentinels point at each other or at nodes, and the outer pointers are null.
inline bool kiv_linked_list_is_valid(const kiv_linked_list* list)
{
    return list->head.next != nullptr && list->tail.prev != nullptr && list->head.prev == nullptr &&
           list->tail.next == nullptr;
}

inline void kiv_linked_list_insert_before(kiv_linked_list_node* before, kiv_linked_list_node* node)
{
    node->next = before;
    node->prev = before->prev;
    before->prev->next = node;
    before->prev = node;
}

inline void kiv_linked_list_push_back(kiv_linked_list* list, kiv_linked_list_node* node)
{
    kiv_linked_list_insert_before(&list->tail, node);
}

inline void kiv_linked_list_remove(kiv_linked_list_node* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
}

// Null when the list is empty.
inline kiv_linked_list_node* kiv_linked_list_front(const kiv_linked_list* list)
{
    return kiv_linked_list_empty(list) ? nullptr : list->head.next;
}

inline kiv_linked_list_node* kiv_linked_list_back(const kiv_linked_list* list)
{
    return kiv_linked_list_empty(list) ? nullptr : list->tail.prev;
}

// Moves every node of from to the back of to, in order, leaving from empty.
inline void kiv_linked_list_move_all_back(kiv_linked_list* from, kiv_linked_list* to)
{
    if (kiv_linked_list_empty(from))
        return;
    kiv_linked_list_node* first = from->head.next;
    kiv_linked_list_node* last = from->tail.prev;
    first->prev = to->tail.prev;
    to->tail.prev->next = first;
    last->next = &to->tail;
    to->tail.prev = last;
    kiv_linked_list_init(from);
}

// The record that holds a node, from the node's address and the member's name.
#define KIV_CONTAINER_OF(ptr, type, member)                                                                            \
    reinterpret_cast<type*>(reinterpret_cast<char*>(ptr) - offsetof(type, member))
