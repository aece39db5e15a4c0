// ConversionResult: the outcome of one conversion that did not simply succeed, and the shared results of the
// ordinary outcomes.
#pragma once

#include "Support/ComponentId.h"
#include "Support/SQLState.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IWarningListener;

enum ConversionState : std::int32_t
{
#define CONVERSION_STATE(NAME, VALUE, OUTCOME, DIAG_STATE) NAME = VALUE,
#include "TypedDataWrapper/ConversionStates.def"
};

/// For overflow results: which way the value left the range.
enum TypeConversionOverflowSpecifier : std::int32_t
{
    CONV_OVERFLOW_TOO_LARGE = 0,
    CONV_OVERFLOW_TOO_SMALL = 1,
    CONV_OVERFLOW_UNKNOWN = 2
};

/// For fractional truncation: which way the kept value moved.
enum TypeConversionFractionalTruncationSpecifier : std::int32_t
{
    CONV_FRACTIONAL_ROUNDED_UP = 0,
    CONV_FRACTIONAL_ROUNDED_DOWN = 1,
    CONV_FRACTIONAL_UNKNOWN = 2
};

class ConversionResult
{
public:
    /// Tag of the copy that keeps a CONV_CUSTOM_CHECK result (a subclass copying itself).
    struct AllowCustomCheck
    {
    };

    /// A result of a state; the key is a message key of the component, or the text itself when pre-formatted.
    ConversionResult(const ovrin_wstring& in_msgKey, int in_componentId, ConversionState in_state,
                     TypeConversionOverflowSpecifier in_overflow = CONV_OVERFLOW_UNKNOWN,
                     TypeConversionFractionalTruncationSpecifier in_fractional = CONV_FRACTIONAL_UNKNOWN,
                     bool in_isPreformatted = false);

    /// An error with an explicit SQLSTATE (state CONV_CUSTOM_STATE).
    ConversionResult(const ovrin_wstring& in_msgKey, int in_componentId, const SQLState& in_customState,
                     bool in_isPreformatted = false);

    /// Copies every field; a CONV_CUSTOM_CHECK result raises the assertion exception (it would lose its check).
    ConversionResult(const ConversionResult& in_other);
    ConversionResult(const ConversionResult& in_other, AllowCustomCheck);

    virtual ~ConversionResult();

    /// A new result that the caller owns.
    virtual ConversionResult* Clone() const;

    /// The check of a CONV_CUSTOM_CHECK result; a class that uses the state must override it.
    virtual bool CheckCustom(IWarningListener& in_listener, int in_column, long in_row, bool in_throwOnError) const;

    /// Posts a warning (never thrown) and returns false; posts an error, or throws it as an ErrorException when
    /// in_throwOnError is set, and returns true. CONV_RETRIEVAL_ERROR is always thrown. Every diagnostic carries the
    /// row and column given.
    bool Check(IWarningListener& in_listener, int in_column, long in_row, bool in_throwOnError) const;

    /// Whether Check posts the result as a warning (01004, 01S07), which lets the value go through.
    bool IsWarning() const;

    const ovrin_wstring& GetMessageKey() const { return m_msgKey; }
    bool IsPreformatted() const { return m_isPreformatted; }
    int GetComponentId() const { return m_componentId; }
    ConversionState GetConversionState() const { return m_state; }
    TypeConversionOverflowSpecifier GetOverflowSpecifier() const { return m_overflow; }
    TypeConversionFractionalTruncationSpecifier GetFractionalTruncationSpecifier() const { return m_fractional; }
    const SQLState& GetCustomSqlState() const { return m_customState; }

    // Shared results: never modified or deleted by their users.
    static const ConversionResult& MAKE_INVALID_DATETIME_FORMAT();
    static const ConversionResult& MAKE_DATETIME_FIELD_OVERFLOW();
    static const ConversionResult& MAKE_STRING_TRUNCATION();
    static const ConversionResult& MAKE_STRING_TRUNCATION_ERR();
    static const ConversionResult& MAKE_INVALID_LEADING_PRECISION();
    static const ConversionResult& MAKE_INVALID_FRACTIONAL_PRECISION();
    static const ConversionResult& MAKE_INVALID_CHAR_VAL_FOR_CAST();
    static const ConversionResult& MAKE_INDICATOR_VAR_NOT_SUPPLIED();

    /// A specifier outside 0 to 2 throws InvalidArgumentException.
    static const ConversionResult& MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier in_overflowInfo);
    static const ConversionResult& MAKE_INTERVAL_FIELD_OVERFLOW(TypeConversionOverflowSpecifier in_overflowInfo);
    static const ConversionResult&
    MAKE_FRACTIONAL_TRUNCATION(TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo);

    // Heap copies that the caller owns.
    static ConversionResult* DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    static ConversionResult* STRING_TRUNCATION_CONV_RESULT();
    static ConversionResult* INVALID_LEADING_PRECISION_CONV_RESULT();
    static ConversionResult* INVALID_CHAR_VAL_FOR_CAST();
    static ConversionResult* INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
    static ConversionResult* NUMERIC_OUT_OF_RANGE_CONV_RESULT(TypeConversionOverflowSpecifier in_overflowInfo);
    static ConversionResult* INTERVAL_FIELD_OVERFLOW_CONV_RESULT(TypeConversionOverflowSpecifier in_overflowInfo);
    static ConversionResult*
    FRACTIONAL_TRUNCATION_CONV_RESULT(TypeConversionFractionalTruncationSpecifier in_fractionalTruncationInfo);

    ConversionResult& operator=(const ConversionResult&) = delete;

private:
    /// Posts or throws the error of a fixed diagnostic state or of the custom SQLSTATE.
    bool PostOrThrowError(IWarningListener& in_listener, int in_column, long in_row, bool in_throwOnError,
                          bool in_withPositionParameters) const;

    ovrin_wstring m_msgKey;
    bool m_isPreformatted;
    int m_componentId;
    ConversionState m_state;
    TypeConversionOverflowSpecifier m_overflow;
    TypeConversionFractionalTruncationSpecifier m_fractional;
    SQLState m_customState;
};
} // namespace Support
} // namespace Ovrin
