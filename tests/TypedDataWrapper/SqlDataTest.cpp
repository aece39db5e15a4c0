// Value holders: the holder of every SQL type code, the growth of an owned buffer, the attached holder, and the
// wrappers that write a value of one type straight into the holder of an equivalent type.
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include "Support/SingletonWrapperT.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Thrown;

class SqlDataTest : public OvrinTest::TypeUtilitiesTest
{
protected:
    AutoPtr<SqlTypeMetadata> Make(short in_code, TDWBufferOwnership in_ownership = TDW_BUFFER_OWNED,
                                  bool in_unsigned = false)
    {
        return m_metadataFactory.CreateNewSqlTypeMetadata(in_code, in_unsigned, in_ownership);
    }

    SqlTypeMetadataFactory m_metadataFactory{ENC_UTF_8, ENC_UTF_16LE};
    SqlDataFactory m_factory;
};

TEST_F(SqlDataTest, HolderOfEverySqlTypeCode)
{
    // Code, signedness, the holder's length, and what its first bytes start as (hex).
    struct Case
    {
        short code;
        bool isUnsigned;
        unsigned int length;
        const char* start;
    } cases[] = {
        {SQL_BIT, false, 1, "00"},
        {SQL_TINYINT, true, 1, "00"},
        {SQL_TINYINT, false, 1, "00"},
        {SQL_SMALLINT, false, 2, "0000"},
        {SQL_INTEGER, true, 4, "00000000"},
        {SQL_BIGINT, false, 8, "0000000000000000"},
        {SQL_REAL, false, 4, "00000000"},
        {SQL_FLOAT, false, 8, "0000000000000000"},
        {SQL_DOUBLE, false, 8, ""},
        {SQL_NUMERIC, false, 68, "00000000"},
        {SQL_DECIMAL, false, 68, ""},
        {SQL_TYPE_DATE, false, 6, "6c0701000100"}, // 1900-01-01
        {SQL_TYPE_TIME, false, 12, "000000000000000000000000"},
        {SQL_TYPE_TIMESTAMP, false, 16, "6c070100010000000000000000000000"},
        {SQL_INTERVAL_MONTH, false, 8, "0000000000000000"},
        {SQL_INTERVAL_SECOND, false, 12, ""},
        {SQL_INTERVAL_YEAR_TO_MONTH, false, 12, ""},
        {SQL_INTERVAL_DAY_TO_HOUR, false, 12, ""},
        {SQL_INTERVAL_DAY_TO_MINUTE, false, 16, ""},
        {SQL_INTERVAL_DAY_TO_SECOND, false, 24, ""},
        {SQL_INTERVAL_HOUR_TO_MINUTE, false, 12, ""},
        {SQL_INTERVAL_HOUR_TO_SECOND, false, 20, ""},
        {SQL_INTERVAL_MINUTE_TO_SECOND, false, 16, ""},
        {SQL_GUID, false, 20, "0000000000000000000000000000000000000000"},
        {SQL_VARCHAR, false, 1, ""},
        {SQL_WLONGVARCHAR, false, 2, ""},
        {SQL_LONGVARBINARY, false, 1, ""},
    };
    for (const Case& c : cases)
    {
        AutoPtr<SqlTypeMetadata> metadata = Make(c.code, TDW_BUFFER_OWNED, c.isUnsigned);
        AutoPtr<SqlData> holder = m_factory.CreateNewSqlData(*metadata);
        EXPECT_EQ(c.length, holder->GetLength()) << c.code;
        EXPECT_EQ(metadata.Get(), holder->GetMetadata()) << c.code;
        EXPECT_FALSE(holder->IsNull()) << c.code;
        std::string start;
        for (std::size_t i = 0; i < std::strlen(c.start) / 2; ++i)
        {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", holder->GetBuffer()[i]);
            start += hex;
        }
        EXPECT_EQ(c.start, start) << c.code;
        holder->SetLength(99); // a fixed holder keeps the size of its value
        const bool variable = metadata->IsAnyCharacterType() || metadata->IsBinaryType();
        EXPECT_EQ(variable ? 99u : c.length, holder->GetLength()) << c.code;
    }
    // BIT and UTINYINT share the one-byte unsigned holder; a FLOAT holds a double.
    AutoPtr<SqlTypeMetadata> bit = Make(SQL_BIT);
    EXPECT_NE(nullptr, dynamic_cast<SqlFixedLengthType<unsigned char>*>(m_factory.CreateNewSqlData(*bit).Get()));
    AutoPtr<SqlTypeMetadata> floating = Make(SQL_FLOAT);
    EXPECT_NE(nullptr, dynamic_cast<SqlFixedLengthType<double>*>(m_factory.CreateNewSqlData(*floating).Get()));
}

TEST_F(SqlDataTest, RejectedTypes)
{
    AutoPtr<SqlTypeMetadata> unknown = Make(0);
    const OvrinTest::ThrownError notype = Thrown([&] { m_factory.CreateNewSqlData(*unknown); });
    EXPECT_EQ("SQLTDWTypeNotSupported:TDW_SQL_NOTYPE", notype.key + ":" + OvrinTest::Join(notype.params));
    unknown->SetTDWType(TDW_SQL_CUSTOM);
    EXPECT_EQ("TDW_SQL_CUSTOM", OvrinTest::Join(Thrown([&] { m_factory.CreateNewSqlData(*unknown); }).params));
    unknown->SetTDWType(TDW_C_CHAR);
    EXPECT_EQ("runtime_error", Thrown([&] { m_factory.CreateNewSqlData(*unknown); }).type);
    AutoPtr<SqlTypeMetadata> varchar = Make(SQL_VARCHAR);
    varchar->SetBufferOwnership(static_cast<TDWBufferOwnership>(5));
    EXPECT_EQ("runtime_error", Thrown([&] { m_factory.CreateNewSqlData(*varchar); }).type);

    AutoPtr<SqlTypeMetadata> integer = Make(SQL_INTEGER);
    AutoPtr<SqlData> holder = m_factory.CreateNewSqlData(*integer);
    const OvrinTest::ThrownError attach = Thrown([&] { holder->AttachBuffer(nullptr, 0); });
    EXPECT_EQ("InvalidOperation", attach.key);
    EXPECT_EQ("AttachBuffer", attach.params.at(0));
}

TEST_F(SqlDataTest, OwnedBufferGrowth)
{
    AutoPtr<SqlTypeMetadata> small = Make(SQL_VARCHAR);
    small->SetLength(10);
    SqlVarLengthOwnedType tenBytes(*small);
    EXPECT_EQ(10u, tenBytes.GetLength()); // the capacity, before anything is written
    EXPECT_EQ(10u, tenBytes.GetOwnedBuffer().GetLength());

    AutoPtr<SqlTypeMetadata> large = Make(SQL_VARCHAR);
    large->SetLength(100000);
    SqlVarLengthOwnedType holder(*large);
    EXPECT_EQ(256u, holder.GetOwnedBuffer().GetLength());
    for (unsigned int i = 0; i < 256; ++i)
        holder.GetBuffer()[i] = static_cast<unsigned char>(i);

    // The growth sequence: 256, 384, 576, 864, 1296, ...; contents kept below 64 KiB.
    const unsigned int requests[] = {300, 5, 577, 1000, 1296};
    const std::uint64_t capacities[] = {384, 384, 864, 1296, 1296};
    for (std::size_t i = 0; i < sizeof requests / sizeof requests[0]; ++i)
    {
        holder.SetLength(requests[i]);
        EXPECT_EQ(capacities[i], holder.GetOwnedBuffer().GetLength()) << requests[i];
        EXPECT_EQ(requests[i], holder.GetLength()) << requests[i];
        EXPECT_EQ(255, holder.GetBuffer()[255]) << requests[i];
    }
    holder.SetLength(70000); // above 65,535: exactly the length, the old bytes are gone
    EXPECT_EQ(70000u, holder.GetOwnedBuffer().GetLength());
    EXPECT_EQ(0, holder.GetBuffer()[255]);

    AutoArrayPtr<unsigned char> taken = holder.TakeBuffer();
    EXPECT_EQ(70000u, taken.GetLength());
    EXPECT_EQ(nullptr, holder.GetBuffer());
    EXPECT_EQ(0u, holder.GetLength());
    holder.SetLength(1);
    EXPECT_EQ(1u, holder.GetOwnedBuffer().GetLength()); // from capacity 0: exactly the length

    holder.SetBuffer(AutoArrayPtr<unsigned char>(10), 50);
    EXPECT_EQ(10u, holder.GetLength()); // the smaller of the length and the capacity

    AutoPtr<SqlTypeMetadata> negative = Make(SQL_VARBINARY);
    negative->SetBinaryLengthUnit(TDW_LENGTH_OCTETS);
    negative->SetOctetLength(-5);
    SqlVarLengthOwnedType empty(*negative); // a negative octet length counts as 0
    EXPECT_EQ(0u, empty.GetLength());

    AutoPtr<SqlTypeMetadata> attachedMetadata = Make(SQL_VARCHAR, TDW_BUFFER_ATTACHED);
    EXPECT_EQ("runtime_error", Thrown([&] { SqlVarLengthOwnedType wrong(*attachedMetadata); }).type);
}

TEST_F(SqlDataTest, AttachedHolder)
{
    AutoPtr<SqlTypeMetadata> metadata = Make(SQL_VARBINARY, TDW_BUFFER_ATTACHED);
    AutoPtr<SqlData> holder = m_factory.CreateNewSqlData(*metadata);
    ASSERT_NE(nullptr, dynamic_cast<SqlVarLengthAttachedType*>(holder.Get()));
    EXPECT_EQ(nullptr, holder->GetBuffer());
    EXPECT_EQ(0u, holder->GetLength());
    unsigned char bytes[4] = {1, 2, 3, 4};
    holder->AttachBuffer(bytes, 4);
    EXPECT_EQ(bytes, holder->GetBuffer());
    EXPECT_EQ(4u, holder->GetLength());
    const OvrinTest::ThrownError error = Thrown([&] { holder->SetLength(2); });
    EXPECT_EQ("InvalidOperation", error.key);
    EXPECT_EQ("SetLength", error.params.at(0));
    AutoPtr<SqlTypeMetadata> owned = Make(SQL_VARBINARY);
    EXPECT_EQ("runtime_error", Thrown([&] { SqlVarLengthAttachedType wrong(*owned); }).type);
}

TEST_F(SqlDataTest, WrapperChoice)
{
    struct Case
    {
        short source;
        short target;
        const char* adjust; // what is changed on the descriptions before the test
        bool wrapper;
    } cases[] = {
        {SQL_NUMERIC, SQL_DECIMAL, "10,2>12,2", true},  // equal scales, larger target precision
        {SQL_NUMERIC, SQL_NUMERIC, "10,2>8,2", false},  // smaller target precision
        {SQL_NUMERIC, SQL_NUMERIC, "10,2>12,3", false}, // different scales
        {SQL_REAL, SQL_DOUBLE, "", false},              // REAL is not FLOAT or DOUBLE
        {SQL_FLOAT, SQL_DOUBLE, "", true},
        {SQL_TINYINT, SQL_BIT, "", true},
        {SQL_INTEGER, SQL_BIT, "", false},
        {SQL_VARCHAR, SQL_VARCHAR, "ascii>utf8", true},
        {SQL_VARCHAR, SQL_VARCHAR, "utf8>ascii", false},
        {SQL_VARCHAR, SQL_VARCHAR, "cp1252>ibm5348", true},
        {SQL_VARCHAR, SQL_WVARCHAR, "utf8>utf16", false},
        {SQL_BINARY, SQL_VARCHAR, "", false},
        {SQL_BINARY, SQL_LONGVARBINARY, "", true},
        {SQL_VARCHAR, SQL_VARCHAR, "attached", false},       // attached buffers take no wrapper
        {SQL_VARCHAR, SQL_VARCHAR, "owned>attached", false}, // ownerships differ
        {SQL_NUMERIC, SQL_NUMERIC, "usertype", false},       // a user type never wraps
        {SQL_INTEGER, SQL_INTEGER, "", false},
    };
    for (const Case& c : cases)
    {
        const std::string adjust = c.adjust;
        const bool attached = adjust == "attached";
        AutoPtr<SqlTypeMetadata> source = Make(c.source, attached ? TDW_BUFFER_ATTACHED : TDW_BUFFER_OWNED, true);
        AutoPtr<SqlTypeMetadata> target =
            Make(c.target, attached || adjust == "owned>attached" ? TDW_BUFFER_ATTACHED : TDW_BUFFER_OWNED);
        if (adjust.find(',') != std::string::npos)
        {
            source->SetPrecision(static_cast<std::int16_t>(std::stoi(adjust.substr(0, 2))));
            source->SetScale(static_cast<std::int16_t>(std::stoi(adjust.substr(3, 1))));
            const std::string right = adjust.substr(adjust.find('>') + 1);
            target->SetPrecision(static_cast<std::int16_t>(std::stoi(right.substr(0, right.find(',')))));
            target->SetScale(static_cast<std::int16_t>(std::stoi(right.substr(right.find(',') + 1))));
        }
        if (adjust == "ascii>utf8")
            source->SetEncoding(ENC_US_ASCII);
        if (adjust == "utf8>ascii")
            target->SetEncoding(ENC_US_ASCII);
        if (adjust == "cp1252>ibm5348")
        {
            source->SetEncoding(ENC_CP1252);
            target->SetEncoding(ENC_IBM_5348);
        }
        if (adjust == "usertype")
            source->SetUserDataType(7);
        AutoPtr<SqlData> wrapper(new SqlFixedLengthType<int>(*source)); // replaced or emptied in every case
        EXPECT_EQ(c.wrapper, nullptr != m_factory.CreateWrapperForStandardEquivalentTypes(*source, *target, wrapper))
            << c.source << " > " << c.target << " " << c.adjust;
        EXPECT_EQ(c.wrapper, !wrapper.IsNull()) << c.source << " > " << c.target << " " << c.adjust;
        if (wrapper)
        {
            EXPECT_EQ(source.Get(), wrapper->GetMetadata()); // it presents itself as the source type
        }
    }

    struct OverridingFactory : SqlDataFactory
    {
        AutoPtr<SqlData> CreateNewCustomSqlData(const SqlTypeMetadata& in_metadata) override
        {
            if (SQL_DOUBLE != in_metadata.GetSqlType())
                return AutoPtr<SqlData>();
            return AutoPtr<SqlData>(new SqlFixedLengthType<long long>(in_metadata));
        }
    } overriding;
    AutoPtr<SqlTypeMetadata> floating = Make(SQL_FLOAT);
    AutoPtr<SqlTypeMetadata> doubleType = Make(SQL_DOUBLE);
    AutoPtr<SqlData> wrapper;
    EXPECT_EQ(nullptr, overriding.CreateWrapperForStandardEquivalentTypes(*floating, *doubleType, wrapper));
    EXPECT_TRUE(overriding.OverridesStandardType(*doubleType));
    EXPECT_NE(nullptr, dynamic_cast<SqlFixedLengthType<long long>*>(overriding.CreateNewSqlData(*doubleType).Get()));
}

TEST_F(SqlDataTest, FixedWrappersCopyAtFinalize)
{
    AutoPtr<SqlTypeMetadata> source = Make(SQL_NUMERIC);
    source->SetPrecision(10);
    source->SetScale(2);
    AutoPtr<SqlTypeMetadata> targetType = Make(SQL_DECIMAL);
    targetType->SetPrecision(12);
    targetType->SetScale(2);
    AutoPtr<SqlData> target = m_factory.CreateNewSqlData(*targetType);
    AutoPtr<SqlData> wrapperValue;
    SqlDataFactory::WrappedSqlDataSetter* wrapper =
        m_factory.CreateWrapperForStandardEquivalentTypes(*source, *targetType, wrapperValue);
    ASSERT_NE(nullptr, wrapper);
    wrapper->SetWrappedSqlData(*target);
    *reinterpret_cast<TDWExactNumericType*>(wrapperValue->GetBuffer()) = TDWExactNumericType("123.45", 6, true);
    EXPECT_EQ(target.Get(), wrapper->Finalize());
    EXPECT_EQ("123.45", reinterpret_cast<TDWExactNumericType*>(target->GetBuffer())->ToString(true));

    // A NULL value leaves the target NULL and its bytes untouched.
    wrapper->SetWrappedSqlData(*target);
    wrapperValue->SetNull(true);
    *reinterpret_cast<TDWExactNumericType*>(wrapperValue->GetBuffer()) = TDWExactNumericType("9", 1, true);
    wrapper->Finalize();
    EXPECT_TRUE(target->IsNull());
    EXPECT_EQ("123.45", reinterpret_cast<TDWExactNumericType*>(target->GetBuffer())->ToString(true));

    // A TINYINT value reaches a BIT target unchanged.
    AutoPtr<SqlTypeMetadata> tinyint = Make(SQL_TINYINT, TDW_BUFFER_OWNED, false);
    AutoPtr<SqlTypeMetadata> bit = Make(SQL_BIT);
    AutoPtr<SqlData> bitValue = m_factory.CreateNewSqlData(*bit);
    AutoPtr<SqlData> byteWrapperValue;
    SqlDataFactory::WrappedSqlDataSetter* byteWrapper =
        m_factory.CreateWrapperForStandardEquivalentTypes(*tinyint, *bit, byteWrapperValue);
    ASSERT_NE(nullptr, byteWrapper);
    byteWrapper->SetWrappedSqlData(*bitValue);
    byteWrapperValue->GetBuffer()[0] = 0xFE;
    byteWrapper->Finalize();
    EXPECT_EQ(0xFE, bitValue->GetBuffer()[0]);
    EXPECT_DEATH(byteWrapper->Finalize(), "Assertion Failed"); // unbound: the process stops
}

TEST_F(SqlDataTest, OwnedWrapperWritesIntoTheTarget)
{
    AutoPtr<SqlTypeMetadata> source = Make(SQL_VARCHAR);
    source->SetEncoding(ENC_US_ASCII);
    AutoPtr<SqlTypeMetadata> targetType = Make(SQL_LONGVARCHAR);
    AutoPtr<SqlData> target = m_factory.CreateNewSqlData(*targetType);
    AutoPtr<SqlData> wrapperValue;
    SqlDataFactory::WrappedSqlDataSetter* wrapper =
        m_factory.CreateWrapperForStandardEquivalentTypes(*source, *targetType, wrapperValue);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ("runtime_error", Thrown([&] { wrapperValue->SetLength(3); }).type); // before binding
    wrapper->SetWrappedSqlData(*target);
    EXPECT_EQ(0u, wrapperValue->GetLength());
    wrapperValue->SetLength(500); // grows the target's buffer
    std::memset(wrapperValue->GetBuffer(), 'a', 500);
    EXPECT_EQ(500u, target->GetLength());
    EXPECT_EQ(target->GetBuffer(), wrapperValue->GetBuffer());
    EXPECT_EQ(target.Get(), wrapper->Finalize());
    EXPECT_EQ('a', target->GetBuffer()[499]);
    EXPECT_EQ(500u, target->GetLength());
    EXPECT_FALSE(target->IsNull());
    EXPECT_NE(target->GetBuffer(), wrapperValue->GetBuffer()); // its own buffer again

    wrapper->SetWrappedSqlData(*target);
    AutoArrayPtr<unsigned char> array(3);
    std::memcpy(array.Get(), "xyz", 3);
    static_cast<SqlVarLengthOwnedType&>(*wrapperValue).SetBuffer(std::move(array), 3);
    wrapperValue->SetNull(true);
    wrapper->Finalize();
    EXPECT_EQ(3u, target->GetLength());
    EXPECT_EQ(0, std::memcmp("xyz", target->GetBuffer(), 3));
    EXPECT_TRUE(target->IsNull());
}
} // namespace
