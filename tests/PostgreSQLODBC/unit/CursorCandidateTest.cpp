// Which texts prepare reads through a cursor when UseDeclareFetch is on, under both rules of plain literals.
#include "PostgreSQLODBC/DataEngine/VUDDataEngine.h"
#include "Support/SqlPlainString.h"

#include <gtest/gtest.h>

#include <string>

namespace cursor_candidate_test
{
using namespace Ovrin;
using PostgreSQLODBC::VUDDataEngine;

// Which texts prepare reads through a cursor (with UseDeclareFetch on).
TEST(VUDDataEngineCursor, Candidates)
{
    struct Case
    {
        const char* text;
        bool cursor;
    };
    const Case cases[] = {
        {"select 1", true},                // a plain query
        {"SELECT 1", true},                // any letter case
        {"select 1;", true},               // a final ';'
        {"select 1;;", true},              // several
        {" select 1", false},              // a blank first: not at position 0
        {"/* c */ select 1", false},       // a comment first
        {"select 1; select 2", false},     // two statements
        {"insert into t select 1", false}, // select later in the text
        {"with x as (select 1) select", false},
        {"", false},
        // A row-locking select: the server holds none in a cursor with hold, so it is read whole.
        {"select * from t for update", false},
        {"select * from t FOR SHARE", false},
        {"select * from t for no key update", false},
        {"select * from t for key share nowait", false},
        {"select * from t for update of t skip locked;", false},
        {"select * from t for/* c */update", false},                 // a comment between the words
        {"select * from t\nfor\n  share", false},                    // line ends between them
        {"select * from (select * from t for update) s", false},     // a subquery's lock
        {"select 'for update' from t", true},                        // the words in a literal
        {"select \"for share\" from t", true},                       // in a quoted name
        {"select $$for key share$$, e'for update'", true},           // in a dollar quote, an E string
        {"select 1 -- for update", true},                            // in a comment
        {"select substring(s from 1 for 2), x update from t", true}, // FOR of substring, then a word
        {"select for_update from t for updates", true},              // words that only begin alike
    };
    for (const Case& c : cases)
        for (const Support::PlainStringRule rule :
             {Support::PlainStringRule::STANDARD, Support::PlainStringRule::BACKSLASH_ESCAPES})
            EXPECT_EQ(c.cursor, VUDDataEngine::IsCursorCandidate(c.text, rule)) << c.text;
    // The words after a backslash-quoted quote stand in the literal only where backslashes escape.
    const std::string escaped = "select 'it\\'s for update' from t";
    EXPECT_TRUE(VUDDataEngine::IsCursorCandidate(escaped, Support::PlainStringRule::BACKSLASH_ESCAPES));
    EXPECT_FALSE(VUDDataEngine::IsCursorCandidate(escaped, Support::PlainStringRule::STANDARD));
}
} // namespace cursor_candidate_test
