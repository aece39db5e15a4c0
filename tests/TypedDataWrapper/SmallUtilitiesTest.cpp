// The null-free sort-key encoding, the utility factory and the wide string of a character cell.
#include "TypedDataWrapper/ISortKeyGetter.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/UtilityFactory.h"

#include "Support/SingletonWrapperT.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Thrown;

std::vector<unsigned char> Encode(const std::vector<unsigned char>& in_bytes)
{
    std::vector<unsigned char> out(ISortKeyGetter::GetEncodeNullsBufferLength(in_bytes.data(), in_bytes.size()));
    EXPECT_EQ(out.size(), ISortKeyGetter::EncodeNulls(in_bytes.data(), in_bytes.size(), out.data(), out.size()));
    return out;
}

TEST(SortKeyTest, NullFreeEncoding)
{
    struct Case
    {
        std::vector<unsigned char> input;
        std::vector<unsigned char> encoded;
    } cases[] = {
        {{0x00}, {0x80, 0x80}},
        {{0xFF}, {0xFF, 0xC0}},
        {std::vector<unsigned char>(7, 0xFF), std::vector<unsigned char>(8, 0xFF)},
        {{0x12, 0x34}, {0x89, 0x8D, 0x80}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.encoded, Encode(c.input));
    EXPECT_EQ(2u, ISortKeyGetter::GetEncodeNullsBufferLength(nullptr, 1));
    EXPECT_EQ(8u, ISortKeyGetter::GetEncodeNullsBufferLength(nullptr, 7));
    EXPECT_EQ(10u, ISortKeyGetter::GetEncodeNullsBufferLength(nullptr, 8));
    EXPECT_EQ(1u, ISortKeyGetter::GetDecodeNullsBufferLength(nullptr, 2));
    EXPECT_EQ(7u, ISortKeyGetter::GetDecodeNullsBufferLength(nullptr, 8));
    EXPECT_EQ(8u, ISortKeyGetter::GetDecodeNullsBufferLength(nullptr, 10));

    // Round trip of random inputs: no encoded byte is zero, decoding gives the input back.
    std::mt19937 random(42);
    for (int length = 1; length < 40; ++length)
    {
        std::vector<unsigned char> input(length);
        for (unsigned char& byte : input)
            byte = static_cast<unsigned char>(random() % 3 ? random() : 0);
        const std::vector<unsigned char> encoded = Encode(input);
        for (unsigned char byte : encoded)
            EXPECT_NE(0, byte);
        std::vector<unsigned char> decoded(ISortKeyGetter::GetDecodeNullsBufferLength(encoded.data(), encoded.size()));
        decoded.resize(ISortKeyGetter::DecodeNulls(encoded.data(), encoded.size(), decoded.data(), decoded.size()));
        EXPECT_EQ(input, decoded) << length;
    }

    const unsigned char padded[] = {0x80, 0xC1};
    unsigned char out[4];
    const OvrinTest::ThrownError residue = Thrown([&] { ISortKeyGetter::DecodeNulls(padded, 2, out, 4); });
    EXPECT_EQ("InvalidArgument", residue.key);
    EXPECT_TRUE(residue.params.empty()); // no source file or line in the message
    EXPECT_EQ("runtime_error", Thrown([&] { ISortKeyGetter::DecodeNulls(padded, 1, out, 4); }).type);
    EXPECT_EQ("runtime_error", Thrown([&] { ISortKeyGetter::EncodeNulls(padded, 2, out, 2); }).type); // short output
    EXPECT_EQ("runtime_error", Thrown([&] { ISortKeyGetter::EncodeNulls(padded, 0, out, 4); }).type);
    EXPECT_EQ("runtime_error", Thrown([&] { ISortKeyGetter::DecodeNulls(nullptr, 2, out, 4); }).type);
    EXPECT_EQ(0u, ISortKeyGetter::DecodeNulls(padded, 0, out, 4));
}

TEST(UtilityFactoryTest, MakesDistinctProducts)
{
    UtilityFactory factory;
    EXPECT_EQ(nullptr, factory.GetConnection());
    AutoPtr<SqlDataFactory> a = factory.CreateSqlDataFactory();
    AutoPtr<SqlDataFactory> b = factory.CreateSqlDataFactory();
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_TRUE(factory.CreateSqlConverterFactory());
    EXPECT_TRUE(factory.CreateSqlDataTypeUtilities());
    EXPECT_TRUE(factory.CreateSqlCDataTypeUtilities());
    EXPECT_TRUE(factory.CreateSqlCTypeMetadataFactory());

    /// Overrides only the two-argument form.
    struct Derived : UtilityFactory
    {
        AutoPtr<SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory(EncodingType in_char,
                                                                     EncodingType in_wide) override
        {
            received = std::to_string(in_char) + "/" + std::to_string(in_wide);
            return UtilityFactory::CreateSqlTypeMetadataFactory(in_char, in_wide);
        }
        using UtilityFactory::CreateSqlTypeMetadataFactory;
        std::string received;
    } derived;
    const EncodingType savedChar = ovrin_wstring::s_databaseCharEncoding;
    const EncodingType savedWide = ovrin_wstring::s_databaseWCharEncoding;
    ovrin_wstring::s_databaseCharEncoding = ENC_LATIN1;
    ovrin_wstring::s_databaseWCharEncoding = ENC_UTF_16BE;
    AutoPtr<SqlTypeMetadataFactory> types = derived.CreateSqlTypeMetadataFactory();
    ovrin_wstring::s_databaseCharEncoding = savedChar;
    ovrin_wstring::s_databaseWCharEncoding = savedWide;
    EXPECT_EQ("5/2", derived.received); // the database encodings reach the override
    EXPECT_EQ(ENC_LATIN1, types->GetSqlCharEncoding());
    EXPECT_EQ(ENC_UTF_16BE, types->GetSqlWCharEncoding());
}

TEST(WideStringOfCellTest, CharacterCells)
{
    SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
    SqlTypeMetadataFactory types(ENC_UTF_8, ENC_UTF_16LE);
    SqlDataFactory data;
    AutoPtr<SqlTypeMetadata> wide = types.CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    AutoPtr<SqlData> cell = data.CreateNewSqlData(*wide);
    cell->SetLength(4);
    std::memcpy(cell->GetBuffer(), "h\0i\0", 4);
    EXPECT_EQ("hi", OvrinTest::Text(ovrin_wstring(*cell)));
    cell->SetNull(true);
    EXPECT_TRUE(ovrin_wstring(*cell).IsNull());

    AutoPtr<SqlTypeMetadata> integer = types.CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlData> number = data.CreateNewSqlData(*integer);
    const std::string error = Thrown([&] { ovrin_wstring text(*number); }).key;
    EXPECT_NE(std::string::npos, error.find("typeMeta && typeMeta->IsAnyCharacterType()")) << error;
    SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
}
} // namespace
