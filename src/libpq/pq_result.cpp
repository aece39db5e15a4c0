// The result object: creation, block storage, rows, copies, internal notices and the read accessors; the
// connection's current and next result.
#include "libpq/pq_result.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"

#include <limits.h>
#include <new>
#include <stdlib.h>
#include <string.h>

// Builds and reads result objects whose strings, descriptors and message fields live in a chain of
// blocks owned by the result. The first bytes of each block link to the next one, curBlock is the
// head, and pqResultAlloc carves space from it. The array of row pointers is kept apart and grown
// by pqAddTuple; PQclear releases everything together, so pointers from the accessors end with the
// result. Accessors given a bad index report it through pqInternalNotice, which builds a
// short-lived result of its own. The last functions move results through the connection's current
// and next slots.
pg_result* PQmakeEmptyPGresult(pg_conn* conn, ExecStatusType status)
{
    // Zeroed by its initialiser rather than by calloc, which never takes a block from the allocator's per-thread
    // cache (a malloc and a memset the compiler would turn into calloc again): a result is made for every statement.
    auto* result = new (std::nothrow) pg_result();
    if (result == nullptr)
        return nullptr;
    result->resultStatus = status;
    if (conn != nullptr)
    {
        // Copied, so that accessors can raise notices without the connection. A result made
        // without a connection has empty hooks, and its notices are dropped.
        result->noticeHooks = conn->noticeHooks;
        result->client_encoding = conn->client_encoding_id;
        switch (static_cast<int>(status))
        {
        case 5: // not produced, kept with the error statuses
        case RESULT_NONFATAL_ERROR:
        case RESULT_FATAL_ERROR:
            pqSetResultError(result, &conn->errorMessage);
            break;
        default:
            break;
        }
    }
    return result;
}

// Copies the message into the result's own storage. When the buffer is broken or the copy fails,
// errMsg points to a constant text, so it must never be freed or written through on its own.
void pqSetResultError(pg_result* res, PQExpBuffer errorMessage)
{
    if (res == nullptr)
        return;
    char* msg = nullptr;
    if (!PQExpBufferBroken(errorMessage))
        msg = pqResultStrdup(res, errorMessage->data);
    res->errMsg = msg != nullptr ? msg : const_cast<char*>("out of memory\n");
}

void* pqResultAlloc(pg_result* res, size_t nBytes, bool isBinary)
{
    // An empty request uses up no space and still gets the shared null_field, so it touches
    // neither offset nor block.
    if (nBytes == 0)
        return res->null_field;
    if (isBinary)
    {
        // Blocks come from malloc, so aligning the offset aligns the address. With a boundary of 8
        // and an offset of 21, 3 bytes are skipped and the space starts at 24.
        int offset = res->curOffset % PGRESULT_ALIGN_BOUNDARY;
        if (offset != 0)
        {
            res->curOffset += PGRESULT_ALIGN_BOUNDARY - offset;
            res->spaceLeft -= PGRESULT_ALIGN_BOUNDARY - offset;
        }
    }
    // The padding above can push spaceLeft below zero: 2 bytes left minus 3 skipped gives -1.
    // Without the sign test the cast would turn that into a huge size and the request would run
    // past the block.
    if (res->spaceLeft >= 0 && nBytes <= static_cast<size_t>(res->spaceLeft))
    {
        char* space = res->curBlock + res->curOffset;
        res->curOffset += static_cast<int>(nBytes);
        res->spaceLeft -= static_cast<int>(nBytes);
        return space;
    }
    if (nBytes >= static_cast<size_t>(PGRESULT_SEP_ALLOC_THRESHOLD))
    {
        // A large request gets a block of its own behind the current one, which keeps its free space.
        if (nBytes > static_cast<size_t>(INT_MAX) - PGRESULT_BLOCK_OVERHEAD)
            return nullptr;
        char* block = static_cast<char*>(malloc(nBytes + PGRESULT_BLOCK_OVERHEAD));
        if (block == nullptr)
            return nullptr;
        // Linking the new block in second place keeps curBlock, curOffset and spaceLeft valid for
        // small requests, while PQclear still reaches it through the chain.
        if (res->curBlock != nullptr)
        {
            *reinterpret_cast<char**>(block) = *reinterpret_cast<char**>(res->curBlock);
            *reinterpret_cast<char**>(res->curBlock) = block;
        }
        else
        {
            *reinterpret_cast<char**>(block) = nullptr;
            // With no block yet, the large one becomes the head and is marked full, so the next
            // small request opens a regular block.
            res->curBlock = block;
            res->curOffset = static_cast<int>(nBytes) + PGRESULT_BLOCK_OVERHEAD;
            res->spaceLeft = 0;
        }
        return block + PGRESULT_BLOCK_OVERHEAD;
    }
    // The smaller request did not fit the current block. The first block has its own size, used
    // only if the request fits into it; otherwise the data block size applies.
    const int blockSize =
        res->curBlock == nullptr && nBytes <= static_cast<size_t>(PGRESULT_FIRST_BLOCKSIZE - PGRESULT_BLOCK_OVERHEAD)
            ? PGRESULT_FIRST_BLOCKSIZE
            : PGRESULT_DATA_BLOCKSIZE;
    char* block = static_cast<char*>(malloc(static_cast<size_t>(blockSize)));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<char**>(block) = res->curBlock;
    // The new block becomes the head, and what was left in the former one is not used again.
    res->curBlock = block;
    res->curOffset = PGRESULT_BLOCK_OVERHEAD + static_cast<int>(nBytes);
    res->spaceLeft = blockSize - PGRESULT_BLOCK_OVERHEAD - static_cast<int>(nBytes);
    return block + PGRESULT_BLOCK_OVERHEAD;
}

// The space is not aligned, so it suits text and bytes but not structures that need alignment. It
// is released with the result and must not be freed separately.
void* PQresultAlloc(pg_result* res, size_t nBytes)
{
    if (res == nullptr)
        return nullptr;
    return pqResultAlloc(res, nBytes, false);
}

char* pqResultStrdup(pg_result* res, const char* str)
{
    // Counting the terminator makes the request at least one byte, so even "" gets a copy of its
    // own and never the shared null_field.
    size_t len = strlen(str) + 1;
    char* space = static_cast<char*>(pqResultAlloc(res, len, false));
    if (space != nullptr)
        memcpy(space, str, len);
    return space;
}

// The text is stored directly behind the field's header in one aligned piece. New fields go to the
// front of the list, so of two with the same code PQresultErrorField finds the one saved last.
// Without memory the field is left out and the caller is not told.
void pqSaveMessageField(pg_result* res, char code, const char* value)
{
    size_t len = strlen(value);
    auto* pfield = static_cast<PGMessageField*>(pqResultAlloc(res, offsetof(PGMessageField, contents) + len + 1, true));
    if (pfield == nullptr)
        return;
    pfield->code = code;
    memcpy(pfield->contents, value, len + 1);
    pfield->next = res->errFields;
    res->errFields = pfield;
}

// Stores the pointer, not a copy, so the cells must live as long as the result. When memory runs
// out, it returns false without touching *errmsgp; a caller that tells the two failures apart must
// set it to null beforehand.
bool pqAddTuple(pg_result* res, pg_cell* tup, const char** errmsgp)
{
    if (res->ntups >= res->tupArrSize)
    {
        if (res->tupArrSize == INT_MAX)
        {
            *errmsgp = "PGresult cannot support more than INT_MAX tuples";
            return false;
        }
        // The capacity starts at 128 and doubles, which keeps the number of reallocations low. At
        // 1073741824 another doubling would overflow an int, so the next size is INT_MAX.
        int newSize;
        if (res->tupArrSize <= 0)
            newSize = 128;
        else if (res->tupArrSize <= INT_MAX / 2)
            newSize = res->tupArrSize * 2;
        else
            newSize = INT_MAX;
        auto* newTuples = static_cast<pg_cell**>(realloc(res->tuples, static_cast<size_t>(newSize) * sizeof(pg_cell*)));
        if (newTuples == nullptr)
            return false;
        // Updated only after realloc succeeded; on failure the old array and its capacity still
        // match and the rows remain readable.
        res->tupArrSize = newSize;
        res->tuples = newTuples;
    }
    res->tuples[res->ntups] = tup;
    res->ntups++;
    return true;
}

int PQsetResultAttrs(pg_result* res, int numAttributes, pg_column_desc* attDescs)
{
    // Descriptors can be set once; a result that already has columns is refused, since replacing
    // them would not fit rows already stored.
    if (res == nullptr || res->numAttributes > 0)
        return 0;
    if (numAttributes <= 0 || attDescs == nullptr)
        return 1;
    res->attDescs = static_cast<pg_column_desc*>(
        pqResultAlloc(res, static_cast<size_t>(numAttributes) * sizeof(pg_column_desc), true));
    if (res->attDescs == nullptr)
        return 0;
    res->numAttributes = numAttributes;
    // After this copy the name pointers still refer to the caller's strings. The loop gives the
    // result its own copies, so the source can be cleared independently.
    memcpy(res->attDescs, attDescs, static_cast<size_t>(numAttributes) * sizeof(pg_column_desc));
    for (int i = 0; i < numAttributes; i++)
    {
        pg_column_desc& d = res->attDescs[i];
        d.name = d.name != nullptr ? pqResultStrdup(res, d.name) : res->null_field;
        if (d.name == nullptr)
            return 0;
        d.schemaname = d.schemaname != nullptr ? pqResultStrdup(res, d.schemaname) : res->null_field;
        d.tablename = d.tablename != nullptr ? pqResultStrdup(res, d.tablename) : res->null_field;
        d.colname = d.colname != nullptr ? pqResultStrdup(res, d.colname) : res->null_field;
        d.catalogname = d.catalogname != nullptr ? pqResultStrdup(res, d.catalogname) : res->null_field;
    }
    return 1;
}

// Copies no rows, and the status is always RESULT_TUPLES_OK, whatever the source had. Command
// status and encoding are always taken over; column descriptors and notice hooks only when their
// flags are set.
pg_result* PQcopyResult(const pg_result* src, int flags)
{
    if (src == nullptr)
        return nullptr;
    pg_result* dest = PQmakeEmptyPGresult(nullptr, RESULT_TUPLES_OK);
    if (dest == nullptr)
        return nullptr;
    dest->client_encoding = src->client_encoding;
    strcpy(dest->cmdStatus, src->cmdStatus);
    if ((flags & PG_COPYRES_ATTRS) != 0 && !PQsetResultAttrs(dest, src->numAttributes, src->attDescs))
    {
        // A failed descriptor copy may have filled only some columns, so the partial result is
        // discarded whole.
        PQclear(dest);
        return nullptr;
    }
    if ((flags & PG_COPYRES_NOTICEHOOKS) != 0)
        dest->noticeHooks = src->noticeHooks;
    return dest;
}

void PQclear(pg_result* res)
{
    if (res == nullptr)
        return;
    // The blocks are freed oldest first: freeing the newest first (the top of the heap) would make the allocator
    // hand memory back to the system one block at a time.
    char* oldestFirst = nullptr;
    // Reverses the chain in place, without extra memory: C, B, A becomes A, B, C. The link must be
    // read before it is overwritten.
    while (res->curBlock != nullptr)
    {
        char* block = res->curBlock;
        res->curBlock = *reinterpret_cast<char**>(block);
        *reinterpret_cast<char**>(block) = oldestFirst;
        oldestFirst = block;
    }
    while (oldestFirst != nullptr)
    {
        char* block = oldestFirst;
        // The link lies inside the block, so it has to be read before the block is freed.
        oldestFirst = *reinterpret_cast<char**>(block);
        free(block);
    }
    // The row pointer array comes from realloc and is not part of the block chain.
    free(res->tuples);
    delete res;
}

// Formats the text, wraps it in a temporary result and passes that to the receiver. Texts beyond
// the buffer are cut.
void pqInternalNotice(const PGNoticeHooks* hooks, const char* fmt, ...)
{
    if (hooks == nullptr || hooks->noticeRec == nullptr)
        return;
    char msgBuf[1024];
    va_list args;
    va_start(args, fmt);
    pg_vsnprintf(msgBuf, sizeof(msgBuf), fmt, args);
    va_end(args);
    pg_result* res = PQmakeEmptyPGresult(nullptr, RESULT_NONFATAL_ERROR);
    if (res == nullptr)
        return;
    // The temporary result carries the hooks too, so a bad index used on it inside the receiver is
    // reported as well.
    res->noticeHooks = *hooks;
    pqSaveMessageField(res, PG_DIAG_MESSAGE_PRIMARY, msgBuf);
    pqSaveMessageField(res, PG_DIAG_SEVERITY, "NOTICE");
    pqSaveMessageField(res, PG_DIAG_SEVERITY_NONLOCALIZED, "NOTICE");
    size_t len = strlen(msgBuf);
    // Two extra bytes hold the line feed and the terminator, which the saved primary message field
    // does not need.
    res->errMsg = static_cast<char*>(pqResultAlloc(res, len + 2, false));
    if (res->errMsg != nullptr)
    {
        memcpy(res->errMsg, msgBuf, len);
        res->errMsg[len] = '\n';
        res->errMsg[len + 1] = '\0';
    }
    else
        res->errMsg = const_cast<char*>("out of memory\n");
    res->noticeHooks.noticeRec(res->noticeHooks.noticeRecArg, res);
    // The notice result ends here. A receiver that wants to keep its texts has to copy them during
    // the call.
    PQclear(res);
}

// Accessors.

ExecStatusType PQresultStatus(const pg_result* res)
{
    // A null result counts as a fatal error, so a caller can test the status without first
    // checking for a failed allocation.
    if (res == nullptr)
        return RESULT_FATAL_ERROR;
    return res->resultStatus;
}

// Never returns null, so the text can be printed directly; no message gives "".
const char* PQresultErrorMessage(const pg_result* res)
{
    if (res == nullptr || res->errMsg == nullptr)
        return "";
    return res->errMsg;
}

const char* PQresultErrorField(const pg_result* res, int fieldcode)
{
    if (res == nullptr)
        return nullptr;
    for (const PGMessageField* pfield = res->errFields; pfield != nullptr; pfield = pfield->next)
    {
        if (pfield->code == fieldcode)
            return pfield->contents;
    }
    return nullptr;
}

int PQntuples(const pg_result* res)
{
    if (res == nullptr)
        return 0;
    return res->ntups;
}

int PQnfields(const pg_result* res)
{
    return res->numAttributes;
}

namespace
{
// Guards the column accessors. With 3 columns, column 3 raises "column number 3 is out of range
// 0..2" and the accessor returns its default. A null result fails silently, as it has no hooks to
// report to.
bool checkField(const pg_result* res, int field_num)
{
    if (res == nullptr)
        return false;
    if (field_num < 0 || field_num >= res->numAttributes)
    {
        pqInternalNotice(&res->noticeHooks, "column number %d is out of range 0..%d", field_num,
                         res->numAttributes - 1);
        return false;
    }
    return res->attDescs != nullptr;
}

bool checkTuple(const pg_result* res, int tup_num, int field_num)
{
    if (res == nullptr)
        return false;
    // The row is tested first, so a call with both indexes wrong raises one notice, not two.
    if (tup_num < 0 || tup_num >= res->ntups)
    {
        pqInternalNotice(&res->noticeHooks, "row number %d is out of range 0..%d", tup_num, res->ntups - 1);
        return false;
    }
    if (field_num < 0 || field_num >= res->numAttributes)
    {
        pqInternalNotice(&res->noticeHooks, "column number %d is out of range 0..%d", field_num,
                         res->numAttributes - 1);
        return false;
    }
    return true;
}

bool checkParam(const pg_result* res, int param_num)
{
    if (res == nullptr)
        return false;
    if (param_num < 0 || param_num >= res->numParameters)
    {
        pqInternalNotice(&res->noticeHooks, "parameter number %d is out of range 0..%d", param_num,
                         res->numParameters - 1);
        return false;
    }
    return true;
}
} // namespace

const char* PQfname(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].name : nullptr;
}

const char* PQfschemaname(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].schemaname : nullptr;
}

const char* PQftablename(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].tablename : nullptr;
}

const char* PQfcolumnname(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].colname : nullptr;
}

const char* PQfcatalogname(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].catalogname : nullptr;
}

// Zero is also the answer for a column out of range, so the value alone does not tell the two
// cases apart; the notice does.
Oid PQftable(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].tableid : 0;
}

int PQftablecol(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].columnid : 0;
}

int PQfformat(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].format : 0;
}

Oid PQftype(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].typid : 0;
}

int PQfmod(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].atttypmod : 0;
}

int PQfincrementable(const pg_result* res, int column)
{
    return checkField(res, column) ? res->attDescs[column].autoincrement : 0;
}

// Inverts the stored notnull flag. A bad column also gives 0, the same as a column that cannot be
// null.
int PQfnullable(const pg_result* res, int column)
{
    if (!checkField(res, column))
        return 0;
    return res->attDescs[column].notnull != 0 ? 0 : 1;
}

// Returns a pointer into cmdStatus, not a copy. "INSERT 0 5" gives "5", "UPDATE 3" gives "3", and
// a command without a count, such as "CREATE TABLE", gives "" without a notice.
const char* PQcmdTuples(pg_result* res)
{
    if (res == nullptr)
        return "";
    const char* p;
    if (strncmp(res->cmdStatus, "INSERT ", 7) == 0)
    {
        p = res->cmdStatus + 7;
        // The object id comes first; the count follows the next space.
        while (*p != '\0' && *p != ' ')
            p++;
        // "INSERT 0" has an object id but no count behind it, so it is reported as unreadable.
        if (*p == '\0')
            goto interpret_error;
        p++;
    }
    else if (strncmp(res->cmdStatus, "SELECT ", 7) == 0 || strncmp(res->cmdStatus, "DELETE ", 7) == 0 ||
             strncmp(res->cmdStatus, "UPDATE ", 7) == 0)
        p = res->cmdStatus + 7;
    else if (strncmp(res->cmdStatus, "FETCH ", 6) == 0)
        p = res->cmdStatus + 6;
    else if (strncmp(res->cmdStatus, "MOVE ", 5) == 0 || strncmp(res->cmdStatus, "COPY ", 5) == 0)
        p = res->cmdStatus + 5;
    else
        return "";
    {
        // The result runs to the end of cmdStatus, so everything from p on must be digits and
        // there must be at least one.
        const char* c = p;
        if (*c == '\0')
            goto interpret_error;
        while (*c != '\0')
        {
            if (*c < '0' || *c > '9')
                goto interpret_error;
            c++;
        }
        return p;
    }
interpret_error:
    pqInternalNotice(&res->noticeHooks, "could not interpret result from server: %s", res->cmdStatus);
    return "";
}

char* PQgetvalue(const pg_result* res, int row, int column)
{
    if (!checkTuple(res, row, column))
        return nullptr;
    return res->tuples[row][column].value;
}

// A negative length marks a null value, while 0 is an empty one. A position out of range is
// reported and counts as null.
int PQgetisnull(const pg_result* res, int row, int column)
{
    if (!checkTuple(res, row, column))
        return 1;
    return res->tuples[row][column].len < 0 ? 1 : 0;
}

int PQnparams(const pg_result* res)
{
    if (res == nullptr)
        return 0;
    return res->numParameters;
}

Oid PQparamtype(const pg_result* res, int param)
{
    if (!checkParam(res, param))
        return 0;
    if (res->paramDescs != nullptr)
        return res->paramDescs[param];
    return 0;
}

// Unlike PQgetvalue this does no range check: the result must exist, and row and column must lie
// within PQntuples and PQnfields.
pg_cell PQgetCell(const pg_result* res, int row, int column)
{
    return res->tuples[row][column];
}

// The array holds PQntuples entries and has no end marker. Adding a row may move it, so the
// pointer should be fetched again afterwards.
pg_cell** PQgetRowIter(const pg_result* res)
{
    return res->tuples;
}

// Both slots are set to null after clearing, so a later call cannot free the same result twice.
void pqClearAsyncResult(pg_conn* conn)
{
    PQclear(conn->result);
    conn->result = nullptr;
    PQclear(conn->next_result);
    conn->next_result = nullptr;
}

// The new result copies the connection's error message, so that text must be in place before the
// call. If the allocation fails, the slot stays null and pqPrepareAsyncResult tries again.
void pqSaveErrorResult(pg_conn* conn)
{
    pqClearAsyncResult(conn);
    conn->result = PQmakeEmptyPGresult(conn, RESULT_FATAL_ERROR);
}

// Hands the current result to the caller, who must clear it, and moves the next one up. An empty
// slot yields a fatal error result with the connection's message, or null when memory is short.
pg_result* pqPrepareAsyncResult(pg_conn* conn)
{
    pg_result* res = conn->result;
    if (res == nullptr)
        res = PQmakeEmptyPGresult(conn, RESULT_FATAL_ERROR);
    conn->result = conn->next_result;
    conn->next_result = nullptr;
    return res;
}
