// VUDParameterText: the literal check, the service's floating-point words and the typed data model's readers in
// their parameter form.
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDParameterText.h"

#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/ForwardingWarningListener.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ConversionResult;
using Support::StringTypesConversion;

namespace
{
namespace ParameterTextImpl
{
/// Fraction digits the service's timestamps keep.
constexpr std::int16_t TIMESTAMP_FRACTION_DIGITS = 6;

/// A reader's result thrown as the error it is. The readers run in their parameter form, which posts errors only; a
/// warning would stand for a value other than the text, so it is thrown as well.
class RefusingListener final : public Support::ForwardingWarningListener
{
public:
    const std::string& GetLocale() const override { return m_locale; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }

private:
    // Turns a posted result into an exception, so control never returns to the reader or check
    // that posted it. A post carries its state either as an explicit sqlState or as a diagnostic
    // state, and the explicit one wins.
    void Post(const Support::WarningListenerPost& in_post) override
    {
        // A post may come without parameters; the empty list then gives the exception a valid
        // reference in either case.
        static const std::vector<Support::ovrin_wstring> s_none;
        const std::vector<Support::ovrin_wstring>& params = in_post.params ? *in_post.params : s_none;
        if (in_post.sqlState)
            OVRIN_THROW(Support::ErrorException(*in_post.sqlState, in_post.componentOrNativeCode, in_post.keyOrText,
                                                params, in_post.rowNum, in_post.colNum));
        OVRIN_THROW(Support::ErrorException(in_post.state, in_post.componentOrNativeCode, in_post.keyOrText, params,
                                            in_post.rowNum, in_post.colNum));
    }

    void PostException(const Support::ErrorException& in_exception, bool, const Support::DiagState*,
                       const Support::SQLState*) override
    {
        // Throws a copy, since the exception passed in belongs to the caller. The append flags and
        // states beside it play no part.
        OVRIN_THROW(Support::ErrorException(in_exception));
    }

    std::string m_locale = "en-US";
};

/// Throws the result (position unknown: the value's parameter is the caller's).
[[noreturn]] void Refuse(const ConversionResult& in_result)
{
    // The result itself decides how it is posted; the listener only turns that post into a throw.
    RefusingListener listener;
    in_result.Check(listener, 0, 0, true);
    // Check throws every result of the readers; a result it would accept is still no value.
    OVRIN_THROW(Support::ErrorException(Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, Support::SUPPORT_ERROR,
                                        in_result.GetMessageKey()));
}

/// Throws what the reader posted, if anything.
void RefuseIfPosted(Support::SingleRowConversionListener& in_listener)
{
    if (in_listener.GetResult() != nullptr)
        Refuse(*in_listener.GetResult());
}

// For a text that breaks the literal grammar, whatever the target type.
[[noreturn]] void RefuseAsNoLiteral()
{
    Refuse(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
}

// The direction follows the literal's sign alone: "-1e400" is too small and "1e400" too large, and
// a value that underflows is reported by its sign in the same way.
[[noreturn]] void RefuseAsOutOfRange(bool in_negative)
{
    Refuse(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_negative ? Support::CONV_OVERFLOW_TOO_SMALL
                                                                   : Support::CONV_OVERFLOW_TOO_LARGE));
}

// A plain range test depends on no locale and, unlike std::isdigit, is defined for negative char
// values.
constexpr bool IsDigit(char in_char)
{
    return in_char >= '0' && in_char <= '9';
}

/// The text without the blanks around it.
std::string_view Trimmed(const char* in_text, std::size_t in_length)
{
    // A null text counts as empty whatever length comes with it, so no later step reads through
    // the null pointer.
    std::string_view text(in_text, in_text != nullptr ? in_length : 0);
    // Only the space is trimmed. A tab or line break stays in the text, and the literal check then
    // refuses it.
    const std::size_t first = text.find_first_not_of(' ');
    if (std::string_view::npos == first)
        return std::string_view();
    // A non-blank exists at this point, so find_last_not_of cannot return npos. For " 12 " first
    // is 1 and the last non-blank is at 2, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The value a reader of the typed data model makes of the text, or what it posted thrown.
template <typename V, typename Reader> V ReadWith(Reader in_read)
{
    // The value is handed out only when nothing was posted; after a post the throw below discards
    // it, however far the reader had filled it.
    V value;
    Support::SingleRowConversionListener listener;
    in_read(value, listener);
    RefuseIfPosted(listener);
    return value;
}

/// What a numeric literal holds that the readers need besides its text.
struct Literal
{
    // Callers must test isLiteral first: the other two fields are filled while reading and may be
    // set for a text that turns out to be no literal, such as "-5x".
    bool isLiteral = false;
    bool isNegative = false;
    bool hasNonZeroDigit = false; // a literal without one is zero whatever its exponent
};

/// [+|-] digits [. [digits]] | [+|-] . digits, then optionally (E|e) [+|-] digits; ASCII digits only.
Literal ReadLiteral(std::string_view in_text)
{
    Literal literal;
    std::size_t i = 0;
    const std::size_t n = in_text.size();
    // The index steps past the sign in the same expression that tests it. A plus is skipped too
    // and leaves isNegative false.
    if (i < n && ('+' == in_text[i] || '-' == in_text[i]))
        literal.isNegative = '-' == in_text[i++];
    // Counts the digits on both sides of the point together, so "5." and ".5" pass while "." does
    // not.
    std::size_t digits = 0;
    const auto readDigits = [&]
    {
        for (; i < n && IsDigit(in_text[i]); ++i, ++digits)
            literal.hasNonZeroDigit = literal.hasNonZeroDigit || '0' != in_text[i];
    };
    readDigits();
    if (i < n && '.' == in_text[i])
    {
        ++i;
        readDigits();
    }
    // Catches an empty text, a lone sign, a lone point and an exponent without a mantissa such as
    // "e5".
    if (0 == digits)
        return literal;
    // The exponent's digits are read without readDigits, so they never set hasNonZeroDigit: "0e5"
    // remains a zero.
    if (i < n && ('e' == in_text[i] || 'E' == in_text[i]))
    {
        ++i;
        if (i < n && ('+' == in_text[i] || '-' == in_text[i]))
            ++i;
        const std::size_t exponentStart = i;
        while (i < n && IsDigit(in_text[i]))
            ++i;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (i == exponentStart)
            return literal;
    }
    // Whatever is left over, as in "12x" or "1 2", leaves i short of n and the text is no literal.
    literal.isLiteral = i == n;
    return literal;
}

/// The service's words of its floating-point and numeric types, compared without letter case.
VUDNumericWord MatchWord(std::string_view in_text)
{
    struct Word
    {
        std::string_view text;
        VUDNumericWord word;
    };
    // Entries must be in lower case, because only the text's letters are folded before the
    // comparison.
    static constexpr std::array<Word, 7> WORDS{{
        {"nan", VUDNumericWord::NOT_A_NUMBER},
        {"infinity", VUDNumericWord::POSITIVE_INFINITY},
        {"+infinity", VUDNumericWord::POSITIVE_INFINITY},
        {"-infinity", VUDNumericWord::NEGATIVE_INFINITY},
        {"inf", VUDNumericWord::POSITIVE_INFINITY},
        {"+inf", VUDNumericWord::POSITIVE_INFINITY},
        {"-inf", VUDNumericWord::NEGATIVE_INFINITY},
    }};
    for (const Word& word : WORDS)
    {
        // Equal sizes keep "inf" from matching the start of "infinity" and keep the index into
        // word.text in range below.
        if (word.text.size() != in_text.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < in_text.size(); ++i)
        {
            const char c = in_text[i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c) == word.text[i];
        }
        if (same)
            return word.word;
    }
    return VUDNumericWord::NONE;
}

/// The fixed-width integer of T's size and signedness (the readers' instances).
template <typename T>
using FixedWidth = std::conditional_t<
    std::is_signed_v<T>,
    std::conditional_t<1 == sizeof(T), std::int8_t,
                       std::conditional_t<2 == sizeof(T), std::int16_t,
                                          std::conditional_t<4 == sizeof(T), std::int32_t, std::int64_t>>>,
    std::conditional_t<1 == sizeof(T), std::uint8_t,
                       std::conditional_t<2 == sizeof(T), std::uint16_t,
                                          std::conditional_t<4 == sizeof(T), std::uint32_t, std::uint64_t>>>>;

// Shared by ReadReal and ReadDouble. The words are matched first because the literal grammar would
// refuse them; the grammar check then keeps out forms that std::from_chars would read by itself.
template <typename F> F ReadApproximate(const char* in_text, std::size_t in_length)
{
    const std::string_view text = Trimmed(in_text, in_length);
    switch (MatchWord(text))
    {
    case VUDNumericWord::NOT_A_NUMBER:
        return std::numeric_limits<F>::quiet_NaN();
    case VUDNumericWord::POSITIVE_INFINITY:
        return std::numeric_limits<F>::infinity();
    case VUDNumericWord::NEGATIVE_INFINITY:
        return -std::numeric_limits<F>::infinity();
    case VUDNumericWord::NONE:
        break;
    }
    const Literal literal = ReadLiteral(text);
    if (!literal.isLiteral)
        RefuseAsNoLiteral();
    // Read straight into the type (a float is not rounded twice through a double), whatever the locale.
    const std::string_view digits = '+' == text[0] ? text.substr(1) : text;
    // std::from_chars leaves the value unchanged on an error, so it needs a defined start for the
    // tests below.
    F value{};
    const std::from_chars_result read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // This test must precede the general error test, which would report a range error as an
    // invalid literal. The digit flag separates a true zero from an underflow: "0.0" passes, while
    // "1e-400" as a double is refused.
    if (std::errc::result_out_of_range == read.ec || std::isinf(value) || (0 == value && literal.hasNonZeroDigit))
        RefuseAsOutOfRange(literal.isNegative);
    // A number that ends before the text does is refused rather than returned as its leading part.
    if (std::errc() != read.ec || read.ptr != digits.data() + digits.size())
        RefuseAsNoLiteral();
    return value;
}
} // namespace ParameterTextImpl
} // namespace

// Checks the grammar before calling the reader, so that an "invalid character" result from the
// reader can be reinterpreted as a range error.
template <typename T> T VUDParameterText::ReadInteger(const char* in_text, std::size_t in_length)
{
    using namespace ParameterTextImpl;
    const std::string_view text = Trimmed(in_text, in_length);
    const Literal literal = ReadLiteral(text);
    if (!literal.isLiteral)
        RefuseAsNoLiteral();
    // The fixed-width type has T's size and signedness, so the cast on return changes no value.
    FixedWidth<T> value{};
    Support::SingleRowConversionListener listener;
    StringTypesConversion::StringToInteger<FixedWidth<T>>(text.data(), text.size(), true, value, listener);
    const ConversionResult* result = listener.GetResult();
    // The literal is well formed: a reader that cannot read it met more digits or a larger exponent than it carries.
    if (result != nullptr && Support::CONV_INVALID_CHAR_VAL_FOR_CAST == result->GetConversionState())
        RefuseAsOutOfRange(literal.isNegative);
    // Results other than the one mapped above keep their own state, for example a lost fraction in
    // "1.5".
    RefuseIfPosted(listener);
    return static_cast<T>(value);
}

float VUDParameterText::ReadReal(const char* in_text, std::size_t in_length)
{
    using namespace ParameterTextImpl;
    // Instantiated for float so that float's own range applies: "1e39" is refused here, but
    // ReadDouble returns it.
    return ReadApproximate<float>(in_text, in_length);
}

double VUDParameterText::ReadDouble(const char* in_text, std::size_t in_length)
{
    using namespace ParameterTextImpl;
    return ReadApproximate<double>(in_text, in_length);
}

VUDNumericWord VUDParameterText::ReadExactNumeric(const char* in_text, std::size_t in_length,
                                                  Support::TDWExactNumericType& out_value)
{
    using namespace ParameterTextImpl;
    const std::string_view text = Trimmed(in_text, in_length);
    const VUDNumericWord word = MatchWord(text);
    // A word returns before out_value is touched, so callers must look at the returned word before
    // they use the number.
    if (VUDNumericWord::NONE != word)
        return word;
    const Literal literal = ReadLiteral(text);
    if (!literal.isLiteral)
        RefuseAsNoLiteral();
    // Parsing goes into a local value, so a refused literal leaves out_value as it was.
    Support::TDWExactNumericType value;
    // The grammar has already been checked, so any outcome but PARSED is taken as a number too
    // large to carry.
    if (Support::TDWNumericParse::PARSED != value.TryFromString(text.data(), text.size()))
        RefuseAsOutOfRange(literal.isNegative);
    out_value = value;
    return VUDNumericWord::NONE;
}

void VUDParameterText::ReadDate(const char* in_text, std::size_t in_length, Support::TDWDate& out_value)
{
    using namespace ParameterTextImpl;
    // The text goes to the reader untrimmed, unlike the numeric texts. The assignment runs only
    // after ReadWith returns, so a refused text leaves out_value unchanged.
    out_value = ReadWith<Support::TDWDate>(
        [&](Support::TDWDate& io_value, Support::IConversionListener& in_listener)
        {
            StringTypesConversion::StringToDate(in_text, in_text != nullptr ? in_length : 0, true, io_value.Year,
                                                io_value.Month, io_value.Day, in_listener);
        });
}

void VUDParameterText::ReadTime(const char* in_text, std::size_t in_length, Support::TDWTime& out_value)
{
    using namespace ParameterTextImpl;
    out_value = ReadWith<Support::TDWTime>(
        [&](Support::TDWTime& io_value, Support::IConversionListener& in_listener)
        {
            // No fraction digits are kept here, where ReadTimestamp passes six.
            StringTypesConversion::StringToTime(in_text, in_text != nullptr ? in_length : 0, true, 0, io_value.Hour,
                                                io_value.Minute, io_value.Second, io_value.Fraction, in_listener);
        });
}

void VUDParameterText::ReadTimestamp(const char* in_text, std::size_t in_length, Support::TDWTimestamp& out_value)
{
    using namespace ParameterTextImpl;
    out_value = ReadWith<Support::TDWTimestamp>(
        [&](Support::TDWTimestamp& io_value, Support::IConversionListener& in_listener)
        {
            // With six fraction digits, ".1234560" loses nothing, while ".1234567" would lose its
            // last digit and is refused.
            StringTypesConversion::StringToTimestamp(in_text, in_text != nullptr ? in_length : 0, true,
                                                     TIMESTAMP_FRACTION_DIGITS, io_value, in_listener);
        });
}

// The template's body is visible only in this source file, so each type that callers use needs an
// instantiation here and its extern declaration in the header. A type outside the list, such as
// long, compiles at the call but does not link.
template signed char VUDParameterText::ReadInteger<signed char>(const char*, std::size_t);
template unsigned char VUDParameterText::ReadInteger<unsigned char>(const char*, std::size_t);
template short VUDParameterText::ReadInteger<short>(const char*, std::size_t);
template unsigned short VUDParameterText::ReadInteger<unsigned short>(const char*, std::size_t);
template int VUDParameterText::ReadInteger<int>(const char*, std::size_t);
template unsigned int VUDParameterText::ReadInteger<unsigned int>(const char*, std::size_t);
template long long VUDParameterText::ReadInteger<long long>(const char*, std::size_t);
template unsigned long long VUDParameterText::ReadInteger<unsigned long long>(const char*, std::size_t);
} // namespace PostgreSQLODBC
} // namespace Ovrin
