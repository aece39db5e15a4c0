// Conversion results: what Check makes of all 17 states (posted or thrown, SQLSTATE, component, key, parameters,
// row and column), the shared results, the listeners and the throwing check of the converting sources.
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ConversionUtilities.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"

#include "Support/AutoPtr.h"

#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::RecordingWarningListener;
using OvrinTest::Thrown;

// Puts a recorded post on one line so that a single comparison covers its fields: kind, SQLSTATE,
// component or native code, key or text, parameters in brackets, row, column. "error 22003 3 Key
// [3|7] r7 c3" carries the parameters 3 and 7. Mind the two orders: the parameters give the column
// before the row, the tail gives the row before the column.
std::string Posted(const OvrinTest::PostedDiagnostic& in_diagnostic)
{
    return in_diagnostic.kind + " " + in_diagnostic.sqlState + " " + std::to_string(in_diagnostic.componentOrNative) +
           " " + in_diagnostic.keyOrText + " [" + OvrinTest::Join(in_diagnostic.params) + "] r" +
           std::to_string(in_diagnostic.row) + " c" + std::to_string(in_diagnostic.column);
}

/// A result whose check is its own.
class CustomCheckResult : public ConversionResult
{
public:
    // The state CONV_CUSTOM_CHECK is what makes Check hand over to CheckCustom below; with another
    // state the override would not be reached.
    CustomCheckResult() : ConversionResult(ovrin_wstring("Custom"), DSI_ERROR, CONV_CUSTOM_CHECK) {}
    // The tag AllowCustomCheck is needed here: the base's plain copy constructor throws for a
    // result in this state, as the slicing test below shows, so Clone could not work without it.
    CustomCheckResult(const CustomCheckResult& in_other) : ConversionResult(in_other, AllowCustomCheck()) {}
    // Returns a new object that the caller owns; the test puts it into an AutoPtr.
    ConversionResult* Clone() const override { return new CustomCheckResult(*this); }
    // The unnamed last parameter is the request to throw. It is ignored here, so the warning is
    // posted even when Check is called with true.
    bool CheckCustom(IWarningListener& in_listener, int in_column, long in_row, bool) const override
    {
        // PostWarning takes the row before the column, the reverse of this method's own
        // parameters. Swapping them would still compile, but Check(listener, 4, 5, true) would
        // then show "r4 c5" instead of "r5 c4".
        in_listener.PostWarning(DIAG_GENERAL_WARNING, DSI_ERROR, ovrin_wstring("CustomChecked"), in_row, in_column);
        // Check passes this value on to its caller, so a custom check may report an error although
        // it posted just a warning.
        return true;
    }
};

// The table covers states 0 to 14, each checked once leniently and once strictly. States 15 and 16
// and the value 17, which is past the last one, need results of another shape and follow after the
// loop.
TEST(ConversionResultTest, AllStatesThroughCheck)
{
    // State; what Check posts without throwing (column 3, row 7); what it does when asked to throw.
    struct Case
    {
        ConversionState state;
        // Text from Posted, or "thrown" with SQLSTATE and key where Check throws although it was
        // asked not to, as for CONV_RETRIEVAL_ERROR.
        const char* posted;
        // SQLSTATE, key and any parameters of the exception; "posted" marks the two warning
        // states, which are posted even when throwing is asked for.
        const char* thrown;
    } cases[] = {
        {CONV_LOGIC_ERROR, "error HY000 3 Key [] r7 c3", "HY000 Key"},
        {CONV_INVALID_DATETIME_FORMAT, "error 22007 3 Key [] r7 c3", "22007 Key"},
        {CONV_INVALID_DATETIME_VALUE, "error 22007 3 Key [] r7 c3", "22007 Key"},
        {CONV_DATETIME_FIELD_OVERFLOW, "error 22008 3 Key [] r7 c3", "22008 Key"},
        {CONV_INVALID_DATA, "error HY000 3 Key [] r7 c3", "HY000 Key"},
        {CONV_NUMERIC_OUT_OF_RANGE, "error 22003 3 Key [3|7] r7 c3", "22003 Key 3|7"},
        {CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION, "error 07006 3 Key [] r7 c3", "07006 Key"},
        {CONV_STRING_TRUNCATION, "warning 01004 3 Key [] r7 c3", "posted"},
        {CONV_STRING_TRUNCATION_ERR, "error 22001 3 Key [] r7 c3", "22001 Key"},
        {CONV_FRACTIONAL_TRUNCATION, "warning 01S07 3 Key [] r7 c3", "posted"},
        {CONV_INTERVAL_FIELD_OVERFLOW, "error 22015 3 Key [] r7 c3", "22015 Key"},
        {CONV_INVALID_CHAR_VAL_FOR_CAST, "error 22018 3 Key [] r7 c3", "22018 Key"},
        {CONV_OUT_OF_MEMORY, "error HY013 3 Key [] r7 c3", "HY013 Key"},
        {CONV_INDICATOR_VAR_NOT_SUPPLIED, "error 22002 3 Key [] r7 c3", "22002 Key"},
        {CONV_RETRIEVAL_ERROR, "thrown HY000 DataConvAlgorithmError", "HY000 DataConvAlgorithmError"},
    };
    for (const Case& c : cases)
    {
        // SUPPORT_ERROR is the component that shows up as 3 in the expected texts; DSI_ERROR shows
        // up as 2 further down.
        const ConversionResult result(ovrin_wstring("Key"), SUPPORT_ERROR, c.state);
        // A new listener for each state, so that a count of one proves that this call posted
        // exactly one diagnostic.
        RecordingWarningListener listener;
        std::string posted;
        const OvrinTest::ThrownError lenient = Thrown(
            [&]
            {
                // The return value tells errors from warnings: false for the two truncation
                // warnings, true for the other states that return. For CONV_RETRIEVAL_ERROR Check
                // throws, so the expectation after it is not reached.
                const bool isError = result.Check(listener, 3, 7, false);
                EXPECT_EQ(CONV_STRING_TRUNCATION != c.state && CONV_FRACTIONAL_TRUNCATION != c.state, isError)
                    << c.state;
            });
        // An exception takes precedence over posts. "nothing" stands for no post as well as for
        // more than one, and matches no row of the table.
        posted = lenient.thrown ? "thrown " + lenient.sqlState + " " + lenient.key
                                : (listener.posted.size() == 1 ? Posted(listener.posted[0]) : "nothing");
        EXPECT_EQ(c.posted, posted) << c.state;

        RecordingWarningListener strictListener;
        const OvrinTest::ThrownError strict = Thrown([&] { result.Check(strictListener, 3, 7, true); });
        // Parameters are appended only if there are some, which gives "22003 Key 3|7" for the
        // numeric state but plain "22018 Key" without a trailing blank.
        const std::string thrown = strict.thrown
                                       ? strict.sqlState + " " + strict.key +
                                             (strict.params.empty() ? "" : " " + OvrinTest::Join(strict.params))
                                       : (strictListener.posted.size() == 1 ? "posted" : "nothing");
        EXPECT_EQ(c.thrown, thrown) << c.state;
    }

    // State 15: the result's own SQLSTATE; with the numeric key it takes the position parameters.
    const ConversionResult custom(ovrin_wstring("Mine"), DSI_ERROR, SQLState("HY111"));
    // This listener serves the rest of the test, and the indexes 0, 1 and 2 below count its posts
    // in order. The strict check of HY111 throws without posting; a post there would shift the
    // later indexes.
    RecordingWarningListener listener;
    EXPECT_TRUE(custom.Check(listener, 1, 2, false));
    EXPECT_EQ("error HY111 2 Mine [] r2 c1", Posted(listener.posted.at(0)));
    EXPECT_EQ("HY111", Thrown([&] { custom.Check(listener, 1, 2, true); }).sqlState);
    // Here the key, not the state, brings in the position parameters: "Mine" above got none.
    // Column 0 becomes "Unknown" in the parameters, while the column passed to the listener stays
    // 0.
    const ConversionResult customNumeric(ovrin_wstring("NumericValOutOfRange"), SUPPORT_ERROR, SQLState("22003"));
    customNumeric.Check(listener, 0, 9, false);
    EXPECT_EQ("error 22003 3 NumericValOutOfRange [Unknown|9] r9 c0", Posted(listener.posted.at(1)));

    // State 16: the subclass decides.
    const CustomCheckResult customCheck;
    // Asked to throw, yet it returns true and posts, because CheckCustom alone decides.
    EXPECT_TRUE(customCheck.Check(listener, 4, 5, true));
    EXPECT_EQ("warning 01000 2 CustomChecked [] r5 c4", Posted(listener.posted.at(2)));
    AutoPtr<ConversionResult> clone(customCheck.Clone());
    EXPECT_EQ(CONV_CUSTOM_CHECK, clone->GetConversionState());
    // Copying into the base type would keep the state CONV_CUSTOM_CHECK but lose the override that
    // the state relies on, so the copy constructor throws.
    const OvrinTest::ThrownError slicing = Thrown([&] { ConversionResult sliced(customCheck); });
    EXPECT_NE(std::string::npos, slicing.key.find("Slicing a ConversionResult using CONV_CUSTOM_CHECK"));
    // A base object with this state can be constructed; it is Check that throws, even in lenient
    // mode, since there is no override to call.
    const ConversionResult unchecked(ovrin_wstring("Key"), SUPPORT_ERROR, CONV_CUSTOM_CHECK);
    EXPECT_NE(std::string::npos,
              Thrown([&] { unchecked.Check(listener, 0, 0, false); }).key.find("did not override this method"));
    // States run from 0 to 16, so 17 is the first value that Check has no case for.
    const ConversionResult beyond(ovrin_wstring("Key"), SUPPORT_ERROR, static_cast<ConversionState>(17));
    EXPECT_NE(std::string::npos,
              Thrown([&] { beyond.Check(listener, 0, 0, false); }).key.find("Should never get here."));
}

TEST(ConversionResultTest, SharedResults)
{
    struct Case
    {
        // A reference, since the MAKE_ functions hand out shared objects that the caller must not
        // delete.
        const ConversionResult& result;
        const char* shape; // key state overflow fractional component preformatted
    } cases[] = {
        {ConversionResult::MAKE_INVALID_DATETIME_FORMAT(), "InvalidDatetimeFormat 1 2 2 3 0"},
        {ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW(), "DatetimeFieldOverflow 3 2 2 3 0"},
        {ConversionResult::MAKE_STRING_TRUNCATION(), "StrRightTrunc 7 2 2 3 0"},
        {ConversionResult::MAKE_STRING_TRUNCATION_ERR(), "StrRightTruncErr 8 2 2 3 0"},
        {ConversionResult::MAKE_INVALID_LEADING_PRECISION(), "InvalidLeadingPrecision 10 2 2 3 0"},
        {ConversionResult::MAKE_INVALID_FRACTIONAL_PRECISION(), "InvalidFractionalPrecision 10 2 2 3 0"},
        {ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST(), "InvalidCharValForCast 11 2 2 3 0"},
        {ConversionResult::MAKE_INDICATOR_VAR_NOT_SUPPLIED(), "NullIndPtrNotSupplied 13 2 2 1 1"},
        {ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE), "NumericValOutOfRange 5 0 2 3 0"},
        {ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL), "NumericValOutOfRange 5 1 2 3 0"},
        {ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN), "NumericValOutOfRange 5 2 2 3 0"},
        {ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_ROUNDED_UP), "FractionalTrunc 9 2 0 3 0"},
        {ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_ROUNDED_DOWN), "FractionalTrunc 9 2 1 3 0"},
        {ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_UNKNOWN), "FractionalTrunc 9 2 2 3 0"},
        {ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_TOO_LARGE), "IntervalFieldOverflow 10 0 2 3 0"},
        {ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_TOO_SMALL), "IntervalFieldOverflow 10 1 2 3 0"},
        {ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_UNKNOWN), "IntervalFieldOverflow 10 2 2 3 0"},
    };
    for (const Case& c : cases)
    {
        const ConversionResult& r = c.result;
        // The enumerators are written as numbers, so renumbering them fails this test too.
        // "NumericValOutOfRange 5 1 2 3 0" reads: state 5, overflow too small (1), fractional
        // specifier unknown (2), component 3, not preformatted.
        const std::string shape = OvrinTest::Text(r.GetMessageKey()) + " " + std::to_string(r.GetConversionState()) +
                                  " " + std::to_string(r.GetOverflowSpecifier()) + " " +
                                  std::to_string(r.GetFractionalTruncationSpecifier()) + " " +
                                  std::to_string(r.GetComponentId()) + " " + std::to_string(r.IsPreformatted());
        EXPECT_EQ(c.shape, shape);
    }
    // Comparing addresses proves that repeated calls return the same object, not equal copies.
    EXPECT_EQ(&ConversionResult::MAKE_STRING_TRUNCATION(), &ConversionResult::MAKE_STRING_TRUNCATION());

    // Unlike the MAKE_ functions, this one and the two further down return an object that the
    // caller owns, hence the AutoPtr. The address check after it matters because deleting the
    // shared object would break its later users.
    AutoPtr<ConversionResult> copy(ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_SMALL));
    EXPECT_EQ(CONV_OVERFLOW_TOO_SMALL, copy->GetOverflowSpecifier());
    EXPECT_NE(&ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL), copy.Get());
    AutoPtr<ConversionResult> multi(ConversionResult::INVALID_MULTI_FIELD_INTERVAL_CONVERSION());
    EXPECT_EQ(CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION, multi->GetConversionState());
    AutoPtr<ConversionResult> leading(ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT());
    EXPECT_EQ("InvalidLeadingPrecision", OvrinTest::Text(leading->GetMessageKey()));

    // Valid specifiers are 0 to 2. The values 3 and, further down, -1 lie just outside on either
    // side, and the exception's first parameter names the offending argument.
    const OvrinTest::ThrownError bad =
        Thrown([] { ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(static_cast<TypeConversionOverflowSpecifier>(3)); });
    EXPECT_EQ("InvalidArgumentParam", bad.key);
    EXPECT_EQ("in_overflowInfo", bad.params.at(0));
    EXPECT_EQ("in_fractionalTruncationInfo", Thrown(
                                                 [] {
                                                     ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
                                                         static_cast<TypeConversionFractionalTruncationSpecifier>(-1));
                                                 })
                                                 .params.at(0));
}

// The listener is shared by the whole test, so indexes 0 to 3 follow the order of the lenient and
// warning checks; a check added in between shifts them.
TEST(ConversionResultTest, PositionsAndPreformattedResults)
{
    RecordingWarningListener listener;
    const ConversionResult& outOfRange = ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE);
    // Column and row 0 mean that the position is not known: column 3 with row 0 gives "3|Unknown",
    // column 0 with row 7 gives "Unknown|7".
    outOfRange.Check(listener, 3, 0, false);
    outOfRange.Check(listener, 0, 7, false);
    EXPECT_EQ("3|Unknown", OvrinTest::Join(listener.posted.at(0).params));
    EXPECT_EQ("Unknown|7", OvrinTest::Join(listener.posted.at(1).params));

    ConversionResult::MAKE_INDICATOR_VAR_NOT_SUPPLIED().Check(listener, 2, 4, false);
    // For a preformatted result the listener gets a native code, -1, where the component would be,
    // and the result's key serves as the text itself. Row and column are still passed on.
    EXPECT_EQ("preformatted-error 22002 -1 NullIndPtrNotSupplied [] r4 c2", Posted(listener.posted.at(2)));
    // The final true marks the result as preformatted; the two specifiers before it have to be
    // spelled out to reach that parameter.
    const ConversionResult preformattedWarning(ovrin_wstring("cut here"), ODBC_ERROR, CONV_STRING_TRUNCATION,
                                               CONV_OVERFLOW_UNKNOWN, CONV_FRACTIONAL_UNKNOWN, true);
    EXPECT_FALSE(preformattedWarning.Check(listener, 1, 1, true)); // warnings are never thrown
    EXPECT_EQ("preformatted-warning 01004 -1 cut here [] r1 c1", Posted(listener.posted.at(3)));
    const OvrinTest::ThrownError thrown = Thrown(
        []
        {
            RecordingWarningListener unused;
            ConversionResult::MAKE_INDICATOR_VAR_NOT_SUPPLIED().Check(unused, 0, 0, true);
        });
    EXPECT_EQ("22002", thrown.sqlState);

    // The numeric state normally adds position parameters to its message key. Combined with a
    // preformatted text it is refused: Check throws a runtime_error even though throwing was not
    // asked for.
    const ConversionResult preformattedNumeric(ovrin_wstring("text"), ODBC_ERROR, CONV_NUMERIC_OUT_OF_RANGE,
                                               CONV_OVERFLOW_UNKNOWN, CONV_FRACTIONAL_UNKNOWN, true);
    EXPECT_EQ("runtime_error", Thrown([&] { preformattedNumeric.Check(listener, 0, 0, false); }).type);
}

// The listener posts each result leniently and notes its row as a warning or an error row. It
// reads the row from a counter it shares with the converter at the time of the post, so the
// counter must be advanced before the next row's results arrive.
TEST(ConversionResultTest, BulkListenerRecordsRows)
{
    RecordingWarningListener warnings;
    unsigned long row = 5;
    MultiRowsConversionListener listener(0, row, warnings);
    EXPECT_EQ(1, listener.GetColumnNumber()); // index 0 reports column 1
    // Two warnings and an error on row 5. The rows are kept in sets, so the second warning adds no
    // entry, and row 5 ends up in both sets.
    listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_ROUNDED_DOWN));
    listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE));
    // GetRowNumberSource returns a reference, so this increment moves the next post to row 6.
    ++listener.GetRowNumberSource(); // the converter advances the row
    listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    EXPECT_EQ((std::set<std::uint64_t>{5, 6}), listener.GetWarningRows());
    EXPECT_EQ((std::set<std::uint64_t>{5}), listener.GetErrorRows());
    ASSERT_EQ(4u, warnings.posted.size());
    // Post does not throw for an ordinary error; it arrives as a diagnostic with column 1 and row
    // 5 as parameters.
    EXPECT_EQ("error 22003 3 NumericValOutOfRange [1|5] r5 c1", Posted(warnings.posted[2]));
    EXPECT_EQ(6, warnings.posted[3].row);

    unsigned long newRow = 40;
    listener.RegisterRowNumberSource(newRow);
    EXPECT_EQ(40u, row); // copied into the caller's counter
    // Records the current row, now 40, without a result being passed.
    listener.OnWarning();
    EXPECT_EQ(1u, listener.GetWarningRows().count(40));
    // Also prepares the last check: with both sets empty, any row recorded by the failing Post
    // would show.
    listener.Reset();
    EXPECT_TRUE(listener.GetWarningRows().empty() && listener.GetErrorRows().empty());

    // This state throws even in a lenient check, and the exception leaves Post before the row is
    // recorded.
    const ConversionResult retrieval(ovrin_wstring("Key"), SUPPORT_ERROR, CONV_RETRIEVAL_ERROR);
    EXPECT_EQ("DataConvAlgorithmError", Thrown([&] { listener.Post(retrieval); }).key);
    EXPECT_TRUE(listener.GetWarningRows().empty() && listener.GetErrorRows().empty()); // neither set
}

// Unlike the bulk listener, this one forwards nothing; it holds one result until it is taken or
// replaced.
TEST(ConversionResultTest, SingleRowListenerKeepsTheLastResult)
{
    SingleRowConversionListener listener;
    EXPECT_EQ(nullptr, listener.GetResult());
    listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    // Replaces the truncation: a later result wins, whatever its severity.
    listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL));
    // TakeResult passes ownership to the caller and leaves the listener empty, so the second call
    // below returns null. What it returns must be a copy, since the AutoPtr deletes it while the
    // posted object is shared.
    AutoPtr<ConversionResult> result(listener.TakeResult());
    ASSERT_TRUE(result);
    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
    EXPECT_EQ(nullptr, listener.TakeResult());
    listener.Post(ConversionResult::MAKE_STRING_TRUNCATION()); // deleted with the listener
}

// CheckConversionResultUnsafe has no flag for throwing; it acts like Check with true, so callers
// must expect exceptions for errors.
TEST(ConversionResultTest, UnsafeCheckPostsWarningsAndThrowsErrors)
{
    RecordingWarningListener listener;
    ConversionUtilities::CheckConversionResultUnsafe(
        &listener, &ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_ROUNDED_UP), 0, 0);
    EXPECT_EQ("warning 01S07 3 FractionalTrunc [] r0 c0", Posted(listener.posted.at(0)));
    // The error comes as an exception although a listener is there to take it.
    EXPECT_EQ("22018", Thrown(
                           [&]
                           {
                               ConversionUtilities::CheckConversionResultUnsafe(
                                   &listener, &ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST(), 0, 0);
                           })
                           .sqlState);
    // The listener is required even if the result is just a warning; null gives a runtime_error,
    // not a silently dropped warning.
    EXPECT_EQ("runtime_error", Thrown(
                                   [&] {
                                       ConversionUtilities::CheckConversionResultUnsafe(
                                           nullptr, &ConversionResult::MAKE_STRING_TRUNCATION(), 0, 0);
                                   })
                                   .type);
    // A null result is refused as well and does not count as success, so callers have to test for
    // it first.
    EXPECT_EQ("runtime_error",
              Thrown([&] { ConversionUtilities::CheckConversionResultUnsafe(&listener, nullptr, 0, 0); }).type);
}
} // namespace
