// CharToCharCvt and WCharToWCharCvt: character data re-encoded into a character type of another encoding (narrow or
// wide sources respectively, either kind of target), and the builder of the character-to-character cells.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

namespace Ovrin
{
namespace Support
{
class IWStreamConverter;
class IWStreamConverterFactory;

/// The steps both re-encoders share. The target is sized for the longest text the source's code units can become;
/// it receives the whole characters that fit, and its length and converted length become the bytes written. Text
/// left over (a target that grants less than asked) is 01004. Without a target buffer nothing is written (length
/// 0, no result). The stream converter is made on the first conversion, reset for each later one of the same pair
/// of encodings and replaced when they change; ICU failures throw ErrorException.
class CharacterReencoding
{
public:
    /// in_factory makes the stream converters; null: the platform's factory.
    explicit CharacterReencoding(IWStreamConverterFactory* in_factory);
    ~CharacterReencoding();

    ConversionResult* Reencode(SqlData& in_source, SqlData& io_target);

    CharacterReencoding(const CharacterReencoding&) = delete;
    CharacterReencoding& operator=(const CharacterReencoding&) = delete;

private:
    AutoPtr<IWStreamConverter> m_converter;
    IWStreamConverterFactory* m_factory;
};

/// A narrow source: "in_source.GetMetadata()->IsCharacterType()", and a narrow or wide target.
class CharToCharCvt final : public SqlToSqlCvt<CharToCharCvt>
{
public:
    explicit CharToCharCvt(IWStreamConverterFactory* in_factory = nullptr) : m_reencoding(in_factory) {}

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target);
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return m_reencoding.Reencode(in_source, io_target);
    }

private:
    CharacterReencoding m_reencoding;
};

/// Any character source and target (the table gives it the wide sources).
class WCharToWCharCvt final : public SqlToSqlCvt<WCharToWCharCvt>
{
public:
    explicit WCharToWCharCvt(IWStreamConverterFactory* in_factory = nullptr) : m_reencoding(in_factory) {}

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target);
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return m_reencoding.Reencode(in_source, io_target);
    }

private:
    CharacterReencoding m_reencoding;
};

/// The builder of the 36 character-to-character cells: a byte copy (IdentVarLenCvt) when the two descriptions have
/// the same encoding, else WCharToWCharCvt for a wide source and CharToCharCvt for a narrow one. The flags are not
/// read.
AutoPtr<ISqlToSqlConverter> SqlToSqlIdentCharCvtBuilder(const SqlTypeMetadata& in_source,
                                                        const SqlTypeMetadata& in_target,
                                                        IConversionFlagsSource* in_flags);
} // namespace Support
} // namespace Ovrin
