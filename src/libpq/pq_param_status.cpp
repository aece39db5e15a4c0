// The parameters the server reports, kept per connection under an index of their names, and the facts they set.
#include "libpq/pq_param_status.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// FNV-1a over the name, then a finaliser that spreads every input bit over the bucket bits.
uint32_t parameterNameHash(const char* name)
{
    uint32_t h = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != '\0'; p++)
        h = (h ^ *p) * 16777619u;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// The link that holds the record of that name (it holds null when there is none): in its bucket of the index, or
// in the list when there is no index.
pgParameterStatus** findParameter(pg_conn* conn, const char* name, uint32_t hash)
{
    if (conn->pstatus_nbuckets == 0)
    {
        pgParameterStatus** link = &conn->pstatus;
        while (*link != nullptr && strcmp((*link)->name, name) != 0)
            link = &(*link)->next;
        return link;
    }
    pgParameterStatus** link = &conn->pstatus_buckets[hash & (conn->pstatus_nbuckets - 1)];
    while (*link != nullptr && ((*link)->hash != hash || strcmp((*link)->name, name) != 0))
        link = &(*link)->bucket_next;
    return link;
}

// Takes the record out of the list and the index and frees it; `link` is what findParameter gave for it.
void forgetParameter(pg_conn* conn, pgParameterStatus** link)
{
    pgParameterStatus* pstatus = *link;
    if (conn->pstatus_nbuckets != 0)
        *link = pstatus->bucket_next;
    if (pstatus->prev != nullptr)
        pstatus->prev->next = pstatus->next;
    else
        conn->pstatus = pstatus->next;
    if (pstatus->next != nullptr)
        pstatus->next->prev = pstatus->prev;
    conn->pstatus_count--;
    free(pstatus);
}

// Files every record of the list under a bucket array of `nbuckets` (a power of two); false when it cannot be
// allocated (the index stays as it was).
bool rebuildParameterIndex(pg_conn* conn, uint32_t nbuckets)
{
    auto* buckets = static_cast<pgParameterStatus**>(calloc(nbuckets, sizeof(pgParameterStatus*)));
    if (buckets == nullptr)
        return false;
    for (pgParameterStatus* p = conn->pstatus; p != nullptr; p = p->next)
    {
        pgParameterStatus** bucket = &buckets[p->hash & (nbuckets - 1)];
        p->bucket_next = *bucket;
        *bucket = p;
    }
    free(conn->pstatus_buckets);
    conn->pstatus_buckets = buckets;
    conn->pstatus_nbuckets = nbuckets;
    return true;
}

// Puts a new record first in the list and into the index, which doubles once it holds a record per bucket.
void keepParameter(pg_conn* conn, pgParameterStatus* pstatus)
{
    constexpr uint32_t FIRST_BUCKETS = 16;
    constexpr uint32_t MAX_BUCKETS = 1u << 30;
    pstatus->prev = nullptr;
    pstatus->next = conn->pstatus;
    if (conn->pstatus != nullptr)
        conn->pstatus->prev = pstatus;
    conn->pstatus = pstatus;
    conn->pstatus_count++;
    pstatus->bucket_next = nullptr;
    if (conn->pstatus_nbuckets == 0 ||
        (conn->pstatus_count > conn->pstatus_nbuckets && conn->pstatus_nbuckets < MAX_BUCKETS))
    {
        const uint32_t nbuckets = conn->pstatus_nbuckets == 0 ? FIRST_BUCKETS : conn->pstatus_nbuckets * 2;
        // Without a bigger array the old one serves on with longer chains; without any, the list is searched.
        if (rebuildParameterIndex(conn, nbuckets))
            return;
    }
    if (conn->pstatus_nbuckets != 0)
    {
        pgParameterStatus** bucket = &conn->pstatus_buckets[pstatus->hash & (conn->pstatus_nbuckets - 1)];
        pstatus->bucket_next = *bucket;
        *bucket = pstatus;
    }
}
} // namespace

void pqSaveParameterStatus(pg_conn* conn, const char* name, const char* value)
{
    // The record of the same name is found through the index, so that a start-up reporting many parameters is read
    // in time linear in their number.
    ++conn->pstatus_changes;
    const uint32_t hash = parameterNameHash(name);
    pgParameterStatus** link = findParameter(conn, name, hash);
    if (*link != nullptr)
        forgetParameter(conn, link);
    size_t nlen = strlen(name), vlen = strlen(value);
    if (nlen > 0 && vlen > 0 && nlen + vlen < static_cast<size_t>(INT32_MAX) - sizeof(pgParameterStatus) - 2)
    {
        auto* pstatus = static_cast<pgParameterStatus*>(malloc(sizeof(pgParameterStatus) + nlen + vlen + 2));
        if (pstatus != nullptr)
        {
            char* ptr = reinterpret_cast<char*>(pstatus + 1);
            pstatus->name = ptr;
            memcpy(ptr, name, nlen + 1);
            ptr += nlen + 1;
            pstatus->value = ptr;
            memcpy(ptr, value, vlen + 1);
            pstatus->hash = hash;
            keepParameter(conn, pstatus);
        }
    }

    if (strcmp(name, "client_encoding") == 0)
    {
        int enc = pg_char_to_encoding(value);
        conn->client_encoding_id = enc < 0 ? PG_SQL_ASCII : enc;
    }
    else if (strcmp(name, "server_version") == 0)
    {
        int vmaj = 0, vmin = 0, vrev = 0;
        int cnt = sscanf(value, "%d.%d.%d", &vmaj, &vmin, &vrev);
        if (cnt == 3)
            conn->sversion = (100 * vmaj + vmin) * 100 + vrev;
        else if (cnt == 2)
            conn->sversion = vmaj >= 10 ? 100 * 100 * vmaj + vmin : (100 * vmaj + vmin) * 100;
        else if (cnt == 1)
            conn->sversion = 100 * 100 * vmaj;
        else
            conn->sversion = 0;
    }
    else if (strcmp(name, "default_transaction_read_only") == 0)
        conn->default_transaction_read_only = strcmp(value, "on") == 0 ? PG_BOOL_YES : PG_BOOL_NO;
    else if (strcmp(name, "in_hot_standby") == 0)
        conn->in_hot_standby = strcmp(value, "on") == 0 ? PG_BOOL_YES : PG_BOOL_NO;
    else if (strcmp(name, "server_protocol_version") == 0)
    {
        if (conn->server_protocol_version == nullptr || strcmp(conn->server_protocol_version, value) != 0)
        {
            char* copy = strdup(value);
            if (copy != nullptr)
            {
                free(conn->server_protocol_version);
                conn->server_protocol_version = copy;
            }
        }
    }
}

void pqFreeParameterStatus(pg_conn* conn)
{
    pgParameterStatus* pstatus = conn->pstatus;
    while (pstatus != nullptr)
    {
        pgParameterStatus* prev = pstatus;
        pstatus = pstatus->next;
        free(prev);
    }
    conn->pstatus = nullptr;
    free(conn->pstatus_buckets);
    conn->pstatus_buckets = nullptr;
    conn->pstatus_nbuckets = 0;
    conn->pstatus_count = 0;
    ++conn->pstatus_changes;
}
