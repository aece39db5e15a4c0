// The result object: storage blocks, rows, copies and the accessors with their answers to bad input.
#include "libpq/pq_conn.h"
#include "libpq/pq_conn_setup.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_result.h"

#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds result objects by hand and checks what their accessors answer, which notices they raise
// and how the memory behind them is handed out. makeResult fills a result through PQsetResultAttrs
// and pqAddTuple and takes the cells from the result's own storage, so PQclear is the one release
// a test needs for it. An attached NoticeCatcher collects the notice texts in the order they are
// raised. The result holds a plain pointer to the catcher, which must therefore stay in place
// until the last accessor call.
struct NoticeCatcher
{
    std::vector<std::string> messages;
    static void receiver(void* arg, const pg_result* res)
    {
        // The text is copied into a string here, so the collected messages do not depend on the
        // notice's result once the hook returns.
        static_cast<NoticeCatcher*>(arg)->messages.emplace_back(PQresultErrorMessage(res));
    }
    void attach(pg_result* res)
    {
        res->noticeHooks.noticeRec = &NoticeCatcher::receiver;
        res->noticeHooks.noticeRecArg = this;
    }
};

// A result with the given columns (names only) and rows (nullptr cells are SQL nulls).
pg_result* makeResult(const std::vector<const char*>& names, const std::vector<std::vector<const char*>>& rows)
{
    pg_result* res = PQmakeEmptyPGresult(nullptr, RESULT_TUPLES_OK);
    std::vector<pg_column_desc> descs(names.size());
    for (size_t i = 0; i < names.size(); i++)
    {
        // Zeroing gives the fields not set below a null or 0, instead of leaving PQsetResultAttrs
        // to read leftovers.
        memset(&descs[i], 0, sizeof(pg_column_desc));
        descs[i].name = const_cast<char*>(names[i]);
        descs[i].typid = 25;
    }
    EXPECT_EQ(PQsetResultAttrs(res, static_cast<int>(names.size()), descs.data()), 1);
    for (const auto& row : rows)
    {
        // The last argument asks for aligned storage, which an array of structs with pointers
        // needs. Plain requests are packed byte by byte.
        auto* cells = static_cast<pg_cell*>(pqResultAlloc(res, row.size() * sizeof(pg_cell), true));
        for (size_t c = 0; c < row.size(); c++)
        {
            if (row[c] == nullptr)
            {
                // Length -1 is what marks a null. Its value points at null_field, so reading it as
                // text gives "" just like an empty value, whose length is 0.
                cells[c].len = -1;
                cells[c].value = res->null_field;
            }
            else
            {
                cells[c].len = static_cast<int32_t>(strlen(row[c]));
                cells[c].value = pqResultStrdup(res, row[c]);
            }
        }
        const char* err = nullptr;
        EXPECT_TRUE(pqAddTuple(res, cells, &err));
    }
    return res;
}

TEST(Result, NullResultAnswersNeutralValues)
{
    // A missing result counts as a fatal error, so a caller that checks the status takes its error
    // path without a separate null test.
    EXPECT_EQ(PQresultStatus(nullptr), RESULT_FATAL_ERROR);
    EXPECT_EQ(PQntuples(nullptr), 0);
    EXPECT_STREQ(PQresultErrorMessage(nullptr), "");
    EXPECT_EQ(PQresultErrorField(nullptr, 'M'), nullptr);
    EXPECT_EQ(PQfname(nullptr, 0), nullptr);
    EXPECT_EQ(PQgetvalue(nullptr, 0, 0), nullptr);
    EXPECT_EQ(PQgetisnull(nullptr, 0, 0), 1);
    EXPECT_EQ(PQnparams(nullptr), 0);
    EXPECT_STREQ(PQcmdTuples(nullptr), "");
    PQclear(nullptr);
}

TEST(Result, CellsAndBadNumbers)
{
    pg_result* res = makeResult({"a", "b", "c"}, {{"1", nullptr, ""}});
    NoticeCatcher notices;
    notices.attach(res);

    EXPECT_STREQ(PQgetvalue(res, 0, 1), "");
    EXPECT_EQ(PQgetisnull(res, 0, 1), 1);
    EXPECT_EQ(PQgetisnull(res, 0, 2), 0); // an empty value is not null
    pg_cell cell = PQgetCell(res, 0, 1);
    EXPECT_EQ(cell.len, -1);
    EXPECT_STREQ(cell.value, "");
    // The iterator is indexed by row, then by column. Cell [0][0] holds "1", hence length 1.
    EXPECT_EQ(PQgetRowIter(res)[0][0].len, 1);

    EXPECT_EQ(PQfname(res, 3), nullptr);
    EXPECT_EQ(PQgetvalue(res, 1, 0), nullptr);
    EXPECT_EQ(PQparamtype(res, 0), 0u);
    EXPECT_EQ(PQfnullable(res, -1), 0);
    // Comparing the whole list also checks order and number: one notice for each bad call and none
    // from the valid reads above. The upper bound printed is the count minus one, so a result
    // without parameters reports 0..-1.
    EXPECT_EQ(notices.messages,
              (std::vector<std::string>{"column number 3 is out of range 0..2\n", "row number 1 is out of range 0..0\n",
                                        "parameter number 0 is out of range 0..-1\n",
                                        "column number -1 is out of range 0..2\n"}));
    PQclear(res);
}

TEST(Result, ExtendedNamesAndFlags)
{
    pg_result* res = PQmakeEmptyPGresult(nullptr, RESULT_TUPLES_OK);
    pg_column_desc desc[2];
    memset(desc, 0, sizeof(desc));
    desc[0].name = const_cast<char*>("plain");
    desc[1].name = const_cast<char*>("ext");
    desc[1].schemaname = const_cast<char*>("s");
    desc[1].notnull = 1;
    desc[1].autoincrement = 1;
    ASSERT_EQ(PQsetResultAttrs(res, 2, desc), 1);
    EXPECT_EQ(PQsetResultAttrs(res, 2, desc), 0); // columns are set only once
    EXPECT_STREQ(PQfschemaname(res, 0), "");      // a missing name becomes the empty string in a copy
    EXPECT_STREQ(PQfschemaname(res, 1), "s");
    // Nullable is the inverse of the notnull field: the zeroed descriptor answers 1 and the one
    // with notnull = 1 answers 0.
    EXPECT_EQ(PQfnullable(res, 0), 1);
    EXPECT_EQ(PQfincrementable(res, 0), 0);
    EXPECT_EQ(PQfnullable(res, 1), 0);
    EXPECT_EQ(PQfincrementable(res, 1), 1);

    // The flags select the columns and the notice hooks. The copy is a result of its own and is
    // cleared apart from its source.
    pg_result* copy = PQcopyResult(res, PG_COPYRES_ATTRS | PG_COPYRES_NOTICEHOOKS);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PQnfields(copy), 2);
    EXPECT_STREQ(PQfname(copy, 1), "ext");
    EXPECT_EQ(PQntuples(copy), 0);
    PQclear(copy);
    PQclear(res);
}

TEST(Result, CommandTagCounts)
{
    // The count is the tag's last word, and for INSERT it comes after an oid: "INSERT 0 5" answers
    // "5", while "INSERT 5" has one number too few. A command without a count answers "" silently,
    // but a counting command that cannot be read answers "" with a notice.
    struct Case
    {
        const char* tag;
        const char* count;
        bool notice; // the tag could not be read
    } cases[] = {
        {"INSERT 0 5", "5", false}, {"UPDATE 5", "5", false}, {"SELECT 12", "12", false},  {"FETCH 3", "3", false},
        {"MOVE 2", "2", false},     {"COPY 7", "7", false},   {"CREATE TABLE", "", false}, // no count in the tag
        {"INSERT 5", "", true},                                                            // no oid word
        {"DELETE x", "", true},                                                            // not digits
    };
    for (const Case& c : cases)
    {
        pg_result* res = PQmakeEmptyPGresult(nullptr, RESULT_COMMAND_OK);
        NoticeCatcher notices;
        notices.attach(res);
        strcpy(res->cmdStatus, c.tag);
        EXPECT_STREQ(PQcmdTuples(res), c.count) << c.tag;
        EXPECT_EQ(notices.messages.size(), c.notice ? 1u : 0u) << c.tag;
        // The emptiness test keeps a missing notice a plain count failure instead of an access
        // past the end of the vector.
        if (c.notice && !notices.messages.empty())
        {
            EXPECT_EQ(notices.messages[0], std::string("could not interpret result from server: ") + c.tag + "\n");
        }
        PQclear(res);
    }
}

TEST(Result, StorageBlocks)
{
    pg_result* res = PQmakeEmptyPGresult(nullptr, RESULT_TUPLES_OK);
    EXPECT_EQ(pqResultAlloc(res, 0, false), res->null_field); // nothing requested, nothing taken
    EXPECT_EQ(res->curBlock, nullptr);
    char* first = static_cast<char*>(PQresultAlloc(res, 10));
    // A small first request takes the small first block, and the next small one is carved from it.
    EXPECT_EQ(res->spaceLeft, PGRESULT_FIRST_BLOCKSIZE - PGRESULT_BLOCK_OVERHEAD - 10);
    EXPECT_EQ(static_cast<char*>(PQresultAlloc(res, 10)), first + 10);
    // Beyond the first block's room: a data block, of which less than 5000 bytes stay free.
    char* small = static_cast<char*>(PQresultAlloc(res, 4000));
    ASSERT_NE(small, nullptr);
    // The space left now describes the new block alone, so whatever remained in the first block is
    // no longer handed out.
    EXPECT_EQ(res->spaceLeft, PGRESULT_DATA_BLOCKSIZE - PGRESULT_BLOCK_OVERHEAD - 4000);
    // Both values are kept for comparison: if the large block became the current one, the free
    // rest of this block would be lost to later small requests.
    char* block = res->curBlock;
    int spaceBefore = res->spaceLeft;
    char* big = static_cast<char*>(PQresultAlloc(res, 5000));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(res->curBlock, block); // the large value got a block of its own
    EXPECT_EQ(res->spaceLeft, spaceBefore);
    char* next = static_cast<char*>(PQresultAlloc(res, 10));
    EXPECT_EQ(next, small + 4000); // still carved from the current block
    // After the packed 10-byte requests the next free byte need not lie on a multiple of 8, so an
    // aligned request may have to skip a few bytes.
    void* aligned = pqResultAlloc(res, 16, true);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 8, 0u);
    PQclear(res);

    // A first request larger than the first block's room goes to a data block at once.
    res = PQmakeEmptyPGresult(nullptr, RESULT_TUPLES_OK);
    ASSERT_NE(PQresultAlloc(res, PGRESULT_FIRST_BLOCKSIZE), nullptr);
    EXPECT_EQ(res->spaceLeft, PGRESULT_DATA_BLOCKSIZE - PGRESULT_BLOCK_OVERHEAD - PGRESULT_FIRST_BLOCKSIZE);
    PQclear(res);
}

TEST(Result, RowsArrayGrowth)
{
    pg_result* res = makeResult({"a"}, {});
    const char* err = nullptr;
    pg_cell cell{-1, res->null_field};
    // One cell serves for every row, since only the row count and the array size are examined. The
    // 128 rows fill the array exactly, and the 129th doubles it to 256.
    for (int i = 0; i < 128; i++)
        ASSERT_TRUE(pqAddTuple(res, &cell, &err));
    EXPECT_EQ(res->tupArrSize, 128);
    ASSERT_TRUE(pqAddTuple(res, &cell, &err));
    EXPECT_EQ(res->tupArrSize, 256);
    EXPECT_EQ(PQntuples(res), 129);
    PQclear(res);
}

TEST(Result, ErrorResultsCopyTheConnectionText)
{
    pg_conn* conn = makeEmptyPGconn();
    // The text must be in place before the result is made, because creating an error result is
    // what picks it up.
    appendPQExpBufferStr(&conn->errorMessage, "first line\nsecond line\n");
    pg_result* res = PQmakeEmptyPGresult(conn, RESULT_FATAL_ERROR);
    EXPECT_STREQ(PQresultErrorMessage(res), "first line\nsecond line\n");
    // The connection still holds its error text here, so the empty answer shows that the status
    // decides whether it is taken over.
    pg_result* ok = PQmakeEmptyPGresult(conn, RESULT_COMMAND_OK);
    EXPECT_STREQ(PQresultErrorMessage(ok), "");
    PQclear(res);
    PQclear(ok);
    PQfinish(conn);
}
} // namespace
