// A fixture for the cells of the numeric rows: a cell of a row chosen at run time (so that one table covers many C
// types), values shown as the C type reads them, and the SQL value images of the numeric types.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCConverterMatrix.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace OvrinTest
{
/// The 68-byte image of the exact value of a text.
inline std::string ExactValue(const std::string& in_text)
{
    return ValueBytes(Ovrin::Support::TDWExactNumericType(in_text.data(), in_text.size(), true));
}

/// Whether every byte still holds GuardedBuffer's fill.
inline bool IsUntouched(const std::vector<unsigned char>& in_bytes)
{
    bool untouched = !in_bytes.empty();
    for (unsigned char byte : in_bytes)
        untouched = untouched && GuardedBuffer::FILL == byte;
    return untouched;
}

/// A C value of the type as its reader sees it: integers and BIT in decimal, FLOAT and DOUBLE in "%.9g" and "%.17g",
/// anything else in hex; "<untouched>" while every byte still holds GuardedBuffer's fill.
inline std::string ShowCValue(Ovrin::Support::TDWType in_type, const std::vector<unsigned char>& in_bytes)
{
    using namespace Ovrin::Support;
    if (IsUntouched(in_bytes))
        return "<untouched>";
    const auto read = [&](auto in_value)
    {
        std::memcpy(&in_value, in_bytes.data(), std::min(sizeof in_value, in_bytes.size()));
        return in_value;
    };
    char text[64];
    switch (in_type)
    {
    case TDW_C_BIT:
    case TDW_C_UTINYINT:
        return std::to_string(read(std::uint8_t{}));
    case TDW_C_STINYINT:
    case TDW_C_TINYINT:
        return std::to_string(read(std::int8_t{}));
    case TDW_C_SSHORT:
    case TDW_C_SHORT:
        return std::to_string(read(std::int16_t{}));
    case TDW_C_USHORT:
        return std::to_string(read(std::uint16_t{}));
    case TDW_C_SLONG:
    case TDW_C_LONG:
        return std::to_string(read(std::int32_t{}));
    case TDW_C_ULONG:
        return std::to_string(read(std::uint32_t{}));
    case TDW_C_SBIGINT:
        return std::to_string(read(std::int64_t{}));
    case TDW_C_UBIGINT:
        return std::to_string(read(std::uint64_t{}));
    case TDW_C_FLOAT:
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(read(float{})));
        return text;
    case TDW_C_DOUBLE:
        std::snprintf(text, sizeof text, "%.17g", read(double{}));
        return text;
    default:
        return Hex(in_bytes);
    }
}

/// SQL_NUMERIC_STRUCT as "precision/scale/sign/val", val as the hex of its 16 bytes most significant first with the
/// leading zeros dropped.
inline std::string ShowNumericStruct(const std::vector<unsigned char>& in_bytes)
{
    if (IsUntouched(in_bytes))
        return "<untouched>";
    SQL_NUMERIC_STRUCT value;
    std::memcpy(&value, in_bytes.data(), sizeof value);
    std::string val;
    for (int i = 15; i >= 0; --i)
        val += Hex(&value.val[i], 1);
    for (char& c : val)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    val.erase(0, std::min(val.find_first_not_of('0'), val.size() - 1));
    return std::to_string(value.precision) + "/" + std::to_string(value.scale) + "/" + std::to_string(value.sign) +
           "/" + val;
}

/// SQL_INTERVAL_STRUCT as "type/sign/f0/f1/f2/f3/fraction".
inline std::string ShowIntervalStruct(const std::vector<unsigned char>& in_bytes)
{
    if (IsUntouched(in_bytes))
        return "<untouched>";
    SQL_INTERVAL_STRUCT value;
    std::memcpy(&value, in_bytes.data(), sizeof value);
    std::uint32_t fields[5];
    std::memcpy(fields, &value.intval, sizeof fields);
    std::string text = std::to_string(value.interval_type) + "/" + std::to_string(value.interval_sign);
    for (std::uint32_t field : fields)
        text += "/" + std::to_string(field);
    return text;
}

/// The checks of a cell of a fixed-size C type: what its buffer shows, the result, the reported length, and the same
/// result and length when its functor has no buffer.
inline void ExpectFixedCell(const CellOutcome& in_out, const std::string& in_expectedShown, const std::string& in_shown,
                            const std::string& in_result, long in_length, const std::string& in_label)
{
    EXPECT_EQ(in_expectedShown, in_shown) << in_label;
    EXPECT_EQ(in_result, in_out.converted.result) << in_label;
    EXPECT_EQ(in_length, in_out.converted.length) << in_label;
    EXPECT_EQ(in_result, in_out.nullPosts) << in_label << ": the same result without a buffer";
    EXPECT_EQ(in_length, in_out.nullLength) << in_label;
}

class NumberToCTest : public SqlToCConversionTest
{
protected:
    /// ConvertCellAt for the cell (S, in_cType), chosen at run time among the cells of row S: the cells of the numeric
    /// rows post at most one result per value (the number-to-C fuzz target checks it on every cell's functor), so the
    /// converter's result is every post.
    template <Ovrin::Support::TDWType S>
    CellOutcome ConvertRowCell(Ovrin::Support::TDWType in_cType, std::string_view in_value,
                               const CTarget& in_target = {}, const SqlSource& in_source = {},
                               Ovrin::Support::IConversionFlagsSource* in_flags = nullptr)
    {
        using namespace Ovrin::Support;
        const bool found = in_cType >= 0 && in_cType <= TDW_LAST_C_TYPE &&
                           SQL_TO_C_EMPTY != SQL_TO_C_MATRIX.cells[S][static_cast<std::size_t>(in_cType)];
        EXPECT_TRUE(found) << "no cell " << S << "/" << in_cType;
        if (!found)
            return {};
        return ConvertCellAt(S, in_cType, in_value, in_target, in_source, in_flags);
    }
};
} // namespace OvrinTest
