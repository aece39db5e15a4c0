// ConversionResult: checking a result into diagnostics, and the shared results.
#include "TypedDataWrapper/ConversionResult.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/IWarningListener.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/TypedDataWrapperMessageKeys.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace
{
// Tells Check what to do with a state. Several states can share an outcome and differ in their
// diagnostic state.
enum ConversionOutcome
{
    CONV_OUTCOME_ERROR,
    // Like CONV_OUTCOME_ERROR, but the message also receives the column and the row as text
    // parameters.
    CONV_OUTCOME_NUMERIC_ERROR,
    CONV_OUTCOME_WARNING,
    CONV_OUTCOME_THROW,
    // The SQLState comes from the result's own m_customState, and the diagnostic state in the
    // table row is not used.
    CONV_OUTCOME_CUSTOM_STATE,
    // The decision is handed to CheckCustom, which a derived class has to override.
    CONV_OUTCOME_CUSTOM_CHECK
};

// One row of the lookup table. The state is stored only so that the order of the rows can be
// verified at compile time.
struct ConversionStateRow
{
    ConversionState state;
    ConversionOutcome outcome;
    DiagState diagState;
};

// The rows are generated from the .def entries. The macro drops VALUE, so a row's position stands
// for the value of its state, and the entries must be listed in that order.
constexpr ConversionStateRow CONVERSION_STATES[] = {
#define CONVERSION_STATE(NAME, VALUE, OUTCOME, DIAG_STATE) {NAME, OUTCOME, DIAG_STATE},
#include "TypedDataWrapper/ConversionStates.def"
};

constexpr int CONVERSION_STATE_COUNT = sizeof(CONVERSION_STATES) / sizeof(CONVERSION_STATES[0]);

// Check uses m_state directly as an index, so row i has to describe state i. Two swapped entries
// would otherwise give results the wrong outcome and diagnostic state without any sign of it; with
// this check they stop the build.
constexpr bool CheckConversionStates()
{
    for (int i = 0; i < CONVERSION_STATE_COUNT; ++i)
    {
        if (CONVERSION_STATES[i].state != i)
            return false;
    }
    // The loop cannot notice entries missing at the end of the table, but the count does. Adding a
    // state means changing this number as well.
    return 17 == CONVERSION_STATE_COUNT;
}
static_assert(CheckConversionStates(), "17 conversion states in value order");

// Shown in a message in place of a column or row number of 0.
const char* const UNKNOWN_POSITION = "Unknown";

/// Never returns: the retrieval-error state has no diagnostic state of its own.
[[noreturn]] void MapConversionStateToDiagState()
{
    OVRIN_THROW(SupportException(SupportError(SI_ERR_DATA_CONV_ALG_ERROR)));
}

// Holds one ready-made instance of each common result, so that reporting one needs no new object.
// In the arrays, the initializers must follow the numeric order of the specifier values, because
// the MAKE_ functions use the specifier as the index.
struct SharedResults
{
    // The two precision results share CONV_INTERVAL_FIELD_OVERFLOW with the interval overflows and
    // differ from them in the message alone. indicatorVarNotSupplied is the one entry marked as
    // preformatted, so Check passes its message on as finished text with component -1.
    SharedResults()
        : invalidDatetimeFormat(Msg::Support::InvalidDatetimeFormat, SUPPORT_ERROR, CONV_INVALID_DATETIME_FORMAT),
          datetimeFieldOverflow(Msg::Support::DatetimeFieldOverflow, SUPPORT_ERROR, CONV_DATETIME_FIELD_OVERFLOW),
          stringTruncation(Msg::Support::StrRightTrunc, SUPPORT_ERROR, CONV_STRING_TRUNCATION),
          stringTruncationErr(Msg::Support::StrRightTruncErr, SUPPORT_ERROR, CONV_STRING_TRUNCATION_ERR),
          invalidLeadingPrecision(Msg::TypedDataWrapper::InvalidLeadingPrecision, SUPPORT_ERROR,
                                  CONV_INTERVAL_FIELD_OVERFLOW),
          invalidFractionalPrecision(Msg::TypedDataWrapper::InvalidFractionalPrecision, SUPPORT_ERROR,
                                     CONV_INTERVAL_FIELD_OVERFLOW),
          invalidCharValForCast(Msg::Support::InvalidCharValForCast, SUPPORT_ERROR, CONV_INVALID_CHAR_VAL_FOR_CAST),
          invalidMultiFieldIntervalConversion(Msg::Support::InvalidMultiFieldIntervalConversion, SUPPORT_ERROR,
                                              CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION),
          indicatorVarNotSupplied(Msg::TypedDataWrapper::NullIndPtrNotSupplied, ODBC_ERROR,
                                  CONV_INDICATOR_VAR_NOT_SUPPLIED, CONV_OVERFLOW_UNKNOWN, CONV_FRACTIONAL_UNKNOWN,
                                  true),
          numericOutOfRange{ConversionResult(Msg::Support::NumericValOutOfRange.Key(), SUPPORT_ERROR,
                                             CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE),
                            ConversionResult(Msg::Support::NumericValOutOfRange.Key(), SUPPORT_ERROR,
                                             CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL),
                            ConversionResult(Msg::Support::NumericValOutOfRange.Key(), SUPPORT_ERROR,
                                             CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_UNKNOWN)},
          fractionalTruncation{
              ConversionResult(Msg::Support::FractionalTrunc, SUPPORT_ERROR, CONV_FRACTIONAL_TRUNCATION,
                               CONV_OVERFLOW_UNKNOWN, CONV_FRACTIONAL_ROUNDED_UP),
              ConversionResult(Msg::Support::FractionalTrunc, SUPPORT_ERROR, CONV_FRACTIONAL_TRUNCATION,
                               CONV_OVERFLOW_UNKNOWN, CONV_FRACTIONAL_ROUNDED_DOWN),
              ConversionResult(Msg::Support::FractionalTrunc, SUPPORT_ERROR, CONV_FRACTIONAL_TRUNCATION,
                               CONV_OVERFLOW_UNKNOWN, CONV_FRACTIONAL_UNKNOWN)},
          intervalFieldOverflow{ConversionResult(Msg::Support::IntervalFieldOverflow, SUPPORT_ERROR,
                                                 CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_LARGE),
                                ConversionResult(Msg::Support::IntervalFieldOverflow, SUPPORT_ERROR,
                                                 CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_SMALL),
                                ConversionResult(Msg::Support::IntervalFieldOverflow, SUPPORT_ERROR,
                                                 CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_UNKNOWN)}
    {
    }

    const ConversionResult invalidDatetimeFormat;
    const ConversionResult datetimeFieldOverflow;
    const ConversionResult stringTruncation;
    const ConversionResult stringTruncationErr;
    const ConversionResult invalidLeadingPrecision;
    const ConversionResult invalidFractionalPrecision;
    const ConversionResult invalidCharValForCast;
    const ConversionResult invalidMultiFieldIntervalConversion;
    const ConversionResult indicatorVarNotSupplied;
    // The initializer order is too large, too small, unknown.
    const ConversionResult numericOutOfRange[3];     // by overflow specifier
    // The initializer order is rounded up, rounded down, unknown.
    const ConversionResult fractionalTruncation[3];  // by fractional-truncation specifier
    const ConversionResult intervalFieldOverflow[3]; // by overflow specifier
};

/// Built on first use (thread-safe) and destroyed at exit; immutable in between.
const SharedResults& Shared()
{
    // The references returned by the MAKE_ functions point into this object, so they stay valid
    // until it is destroyed at exit.
    static const SharedResults s_results;
    return s_results;
}

// Guards the three-element arrays: the specifier becomes an index, and 0 to 2 are the positions
// that exist. Any other value throws, with the parameter's name in the message, before an array is
// touched.
int CheckedSpecifier(int in_specifier, const char* in_parameterName)
{
    if (in_specifier < 0 || in_specifier > 2)
    {
        OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG_PARAM),
                                             QEL_LOCALIZABLE_STRING_VEC1(in_parameterName)));
    }
    return in_specifier;
}

// 0 means that the position is not known and gives "Unknown". Other numbers are written in
// decimal, so 12 gives "12" and -1 gives "-1".
ovrin_wstring PositionText(long long in_position)
{
    return ovrin_wstring(0 == in_position ? std::string(UNKNOWN_POSITION) : std::to_string(in_position));
}
} // namespace

// For results whose SQLState follows from the table. No custom SQLState is taken here, so
// CONV_CUSTOM_STATE belongs to the other constructor, which fills m_customState.
ConversionResult::ConversionResult(const ovrin_wstring& in_msgKey, int in_componentId, ConversionState in_state,
                                   TypeConversionOverflowSpecifier in_overflow,
                                   TypeConversionFractionalTruncationSpecifier in_fractional, bool in_isPreformatted)
    : m_msgKey(in_msgKey), m_isPreformatted(in_isPreformatted), m_componentId(in_componentId), m_state(in_state),
      m_overflow(in_overflow), m_fractional(in_fractional)
{
}

// Fixes the state to CONV_CUSTOM_STATE, which is what makes Check report in_customState and not a
// diagnostic state from the table.
ConversionResult::ConversionResult(const ovrin_wstring& in_msgKey, int in_componentId, const SQLState& in_customState,
                                   bool in_isPreformatted)
    : m_msgKey(in_msgKey), m_isPreformatted(in_isPreformatted), m_componentId(in_componentId),
      m_state(CONV_CUSTOM_STATE), m_overflow(CONV_OVERFLOW_UNKNOWN), m_fractional(CONV_FRACTIONAL_UNKNOWN),
      m_customState(in_customState)
{
}

// Copies through the tagged constructor and then asserts. A CONV_CUSTOM_CHECK result depends on
// its class's own CheckCustom, and a plain ConversionResult copied from it would have lost that
// override.
ConversionResult::ConversionResult(const ConversionResult& in_other) : ConversionResult(in_other, AllowCustomCheck())
{
    OVRIN_ASSERT_MSG(CONV_CUSTOM_CHECK != in_other.m_state, "%s",
                     "Slicing a ConversionResult using CONV_CUSTOM_CHECK. Use ConversionResult(const "
                     "ConversionResult&, AllowCustomCheck) instead");
}

// The same copy without the assertion. The tag makes the caller state that copying a
// CONV_CUSTOM_CHECK result is intended, as when a derived class copies its base part.
ConversionResult::ConversionResult(const ConversionResult& in_other, AllowCustomCheck)
    : m_msgKey(in_other.m_msgKey), m_isPreformatted(in_other.m_isPreformatted), m_componentId(in_other.m_componentId),
      m_state(in_other.m_state), m_overflow(in_other.m_overflow), m_fractional(in_other.m_fractional),
      m_customState(in_other.m_customState)
{
}

ConversionResult::~ConversionResult() = default;

// The caller owns the new object. It is made with the asserting copy constructor, so this version
// does not serve CONV_CUSTOM_CHECK results.
ConversionResult* ConversionResult::Clone() const
{
    return new ConversionResult(*this);
}

// Reached only when a result has CONV_CUSTOM_CHECK but its class has no override. If the assertion
// does not stop the program, false tells the caller that there was no error.
bool ConversionResult::CheckCustom(IWarningListener&, int, long, bool) const
{
    OVRIN_ASSERT_MSG(false, "%s",
                     "CONV_CUSTOM_CHECK set on a ConversionResult instance which did not override this method.");
    return false;
}

// Looks up the outcome of the state and reports accordingly. True means that an error was posted,
// false that it was just a warning; a custom check returns its own answer. With in_throwOnError
// set, an error leaves as an exception instead, while warnings are posted either way.
bool ConversionResult::Check(IWarningListener& in_listener, int in_column, long in_row, bool in_throwOnError) const
{
    // The state is used as a table index right after this, so it has to lie within the table.
    OVRIN_ASSERT_MSG(m_state >= 0 && m_state < CONVERSION_STATE_COUNT, "%s", "Should never get here.");
    switch (CONVERSION_STATES[m_state].outcome)
    {
    case CONV_OUTCOME_NUMERIC_ERROR:
        return PostOrThrowError(in_listener, in_column, in_row, in_throwOnError, true);
    // A custom state normally goes without position parameters. The exception is a result that
    // carries the numeric out-of-range message, which gets the column and row just as the built-in
    // numeric error does.
    case CONV_OUTCOME_CUSTOM_STATE:
        return PostOrThrowError(in_listener, in_column, in_row, in_throwOnError,
                                Msg::Support::NumericValOutOfRange.Key() == m_msgKey);
    case CONV_OUTCOME_CUSTOM_CHECK:
        return CheckCustom(in_listener, in_column, in_row, in_throwOnError);
    case CONV_OUTCOME_WARNING:
        // For a preformatted result m_msgKey holds the finished message and not a key, so it goes
        // through a separate call, with -1 in place of the component.
        if (m_isPreformatted)
            in_listener.PostPreformattedWarning(CONVERSION_STATES[m_state].diagState, -1, m_msgKey, in_row, in_column);
        else
            in_listener.PostWarning(CONVERSION_STATES[m_state].diagState, m_componentId, m_msgKey, in_row, in_column);
        return false;
    case CONV_OUTCOME_ERROR:
        return PostOrThrowError(in_listener, in_column, in_row, in_throwOnError, false);
    // Needs no return of its own, because the called function throws and is declared noreturn.
    case CONV_OUTCOME_THROW:
        MapConversionStateToDiagState();
    }
    OVRIN_ASSERT_MSG(false, "%s", "Should never get here.");
    return true;
}

// Tests the range before reading the table, so a state outside it is simply no warning and does
// not trip an assertion as in Check.
bool ConversionResult::IsWarning() const
{
    return m_state >= 0 && m_state < CONVERSION_STATE_COUNT &&
           CONV_OUTCOME_WARNING == CONVERSION_STATES[m_state].outcome;
}

// Three choices select the call: position parameters or none, the custom SQLState or the table's,
// and throw or post. Without parameters, preformatted text is a fourth. The function returns true
// after posting and does not return when it throws.
bool ConversionResult::PostOrThrowError(IWarningListener& in_listener, int in_column, long in_row, bool in_throwOnError,
                                        bool in_withPositionParameters) const
{
    const bool custom = CONV_CUSTOM_STATE == m_state;
    const DiagState diagState = CONVERSION_STATES[m_state].diagState;
    if (in_withPositionParameters)
    {
        // Finished text has no key into which parameters could be filled, so the two must not be
        // combined.
        OVRIN_ASSERT(!this->m_isPreformatted);
        // The message takes the column first and the row second, while the calls below pass the
        // row before the column.
        const std::vector<ovrin_wstring> params{PositionText(in_column), PositionText(in_row)};
        if (custom && in_throwOnError)
            OVRIN_THROW(ErrorException(m_customState, m_componentId, m_msgKey, params, in_row, in_column));
        if (in_throwOnError)
            OVRIN_THROW(ErrorException(diagState, m_componentId, m_msgKey, params, in_row, in_column));
        if (custom)
            in_listener.PostError(m_customState, m_componentId, m_msgKey, params, in_row, in_column);
        else
            in_listener.PostError(diagState, m_componentId, m_msgKey, params, in_row, in_column);
        return true;
    }
    if (custom)
    {
        OVRIN_ASSERT(CONV_CUSTOM_STATE == this->m_state);
        // The leading true marks the message as preformatted. This test must come before the plain
        // throw below, which would treat the finished text as a message key.
        if (in_throwOnError && m_isPreformatted)
            OVRIN_THROW(ErrorException(true, m_customState, -1, m_msgKey, in_row, in_column));
        if (in_throwOnError)
            OVRIN_THROW(ErrorException(m_customState, m_componentId, m_msgKey, in_row, in_column));
        if (m_isPreformatted)
            in_listener.PostPreformattedError(m_customState, -1, m_msgKey, in_row, in_column);
        else
            in_listener.PostError(m_customState, m_componentId, m_msgKey, in_row, in_column);
        return true;
    }
    // The same order of tests as for a custom state, now with the diagnostic state from the table.
    if (in_throwOnError && m_isPreformatted)
        OVRIN_THROW(ErrorException(true, diagState, -1, m_msgKey, in_row, in_column));
    if (in_throwOnError)
        OVRIN_THROW(ErrorException(diagState, m_componentId, m_msgKey, in_row, in_column));
    if (m_isPreformatted)
        in_listener.PostPreformattedError(diagState, -1, m_msgKey, in_row, in_column);
    else
        in_listener.PostError(diagState, m_componentId, m_msgKey, in_row, in_column);
    return true;
}

// Like the other MAKE_ functions, this returns a reference to the shared, immutable instance. The
// caller must not delete it and can keep it without copying until exit.
const ConversionResult& ConversionResult::MAKE_INVALID_DATETIME_FORMAT()
{
    return Shared().invalidDatetimeFormat;
}

const ConversionResult& ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW()
{
    return Shared().datetimeFieldOverflow;
}

const ConversionResult& ConversionResult::MAKE_STRING_TRUNCATION()
{
    return Shared().stringTruncation;
}

// Has its own state, apart from MAKE_STRING_TRUNCATION, so the table can give the two different
// outcomes. The text readers post this one when a parameter would lose its fraction.
const ConversionResult& ConversionResult::MAKE_STRING_TRUNCATION_ERR()
{
    return Shared().stringTruncationErr;
}

// The state of this result is the interval field overflow, so code that tests the state cannot
// tell the two apart.
const ConversionResult& ConversionResult::MAKE_INVALID_LEADING_PRECISION()
{
    return Shared().invalidLeadingPrecision;
}

const ConversionResult& ConversionResult::MAKE_INVALID_FRACTIONAL_PRECISION()
{
    return Shared().invalidFractionalPrecision;
}

const ConversionResult& ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST()
{
    return Shared().invalidCharValForCast;
}

const ConversionResult& ConversionResult::MAKE_INDICATOR_VAR_NOT_SUPPLIED()
{
    return Shared().indicatorVarNotSupplied;
}

// The specifier selects one of three prebuilt results. An invalid one throws
// InvalidArgumentException, so the caller does not get a reference to a wrong element.
const ConversionResult& ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier in_overflowInfo)
{
    return Shared().numericOutOfRange[CheckedSpecifier(in_overflowInfo, "in_overflowInfo")];
}

const ConversionResult& ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier in_overflowInfo)
{
    return Shared().intervalFieldOverflow[CheckedSpecifier(in_overflowInfo, "in_overflowInfo")];
}

const ConversionResult&
ConversionResult::MAKE_FRACTIONAL_TRUNCATION(TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo)
{
    return Shared().fractionalTruncation[CheckedSpecifier(in_fractionalTruncationInfo, "in_fractionalTruncationInfo")];
}

// This and the functions below return a heap copy of a shared result, which the caller owns and
// has to delete. The asserting copy constructor accepts them, since none of the shared results
// uses CONV_CUSTOM_CHECK.
ConversionResult* ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT()
{
    return new ConversionResult(MAKE_DATETIME_FIELD_OVERFLOW());
}

ConversionResult* ConversionResult::STRING_TRUNCATION_CONV_RESULT()
{
    return new ConversionResult(MAKE_STRING_TRUNCATION());
}

ConversionResult* ConversionResult::INVALID_LEADING_PRECISION_CONV_RESULT()
{
    return new ConversionResult(MAKE_INVALID_LEADING_PRECISION());
}

ConversionResult* ConversionResult::INVALID_CHAR_VAL_FOR_CAST()
{
    return new ConversionResult(MAKE_INVALID_CHAR_VAL_FOR_CAST());
}

// Copies the shared instance directly, without going through a MAKE_ function.
ConversionResult* ConversionResult::INVALID_MULTI_FIELD_INTERVAL_CONVERSION()
{
    return new ConversionResult(Shared().invalidMultiFieldIntervalConversion);
}

// The specifier is checked inside the MAKE_ function, so an invalid one throws here as well and no
// object is returned.
ConversionResult* ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(TypeConversionOverflowSpecifier in_overflowInfo)
{
    return new ConversionResult(MAKE_NUMERIC_OUT_OF_RANGE(in_overflowInfo));
}

ConversionResult* ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(TypeConversionOverflowSpecifier in_overflowInfo)
{
    return new ConversionResult(MAKE_INTERVAL_FIELD_OVERFLOW(in_overflowInfo));
}

ConversionResult* ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
    TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo)
{
    return new ConversionResult(MAKE_FRACTIONAL_TRUNCATION(in_fractionalTruncationInfo));
}
} // namespace Support
} // namespace Ovrin
