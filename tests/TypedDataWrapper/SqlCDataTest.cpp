// Application buffer descriptors and their pool: retyping, last-in first-out reuse, caller-owned metadata.
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataPool.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "Support/SingletonWrapperT.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

namespace
{
using namespace Ovrin::Support;

class SqlCDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
    }
    void TearDown() override { SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance(); }

    SqlCTypeMetadataFactory m_factory;
};

TEST_F(SqlCDataTest, NewDescriptor)
{
    SqlCDataPool pool(m_factory);
    AutoPtr<SqlCData> descriptor = pool.Get(SQL_C_SLONG);
    EXPECT_TRUE(descriptor->OwnsMetadata());
    EXPECT_EQ(SQL_C_SLONG, descriptor->GetMetadata()->GetSqlCType());
    EXPECT_TRUE(descriptor->IsBufferValid());
    EXPECT_EQ(nullptr, descriptor->GetBuffer());
    EXPECT_FALSE(descriptor->IsNull());
    EXPECT_EQ(0u, pool.GetIdleCount());
    char bytes[8];
    descriptor->SetBuffer(bytes);
    descriptor->SetOffset(3);
    EXPECT_EQ(bytes + 3, descriptor->GetBufferAtOffset());
    descriptor->DetachBuffer();
    EXPECT_EQ(nullptr, descriptor->GetBuffer());
}

TEST_F(SqlCDataTest, ReuseIsLastInFirstOut)
{
    SqlCDataPool pool(m_factory);
    AutoPtr<SqlCData> a = pool.Get(SQL_C_CHAR);
    AutoPtr<SqlCData> b = pool.Get(SQL_C_CHAR);
    SqlCData* const first = a.Get();
    SqlCData* const second = b.Get();
    pool.Release(std::move(a));
    pool.Release(std::move(b));
    EXPECT_EQ(2u, pool.GetIdleCount());
    EXPECT_EQ(second, pool.Get(SQL_C_CHAR).Get()); // B first...
    AutoPtr<SqlCData> again = pool.Get(SQL_C_CHAR);
    EXPECT_EQ(first, again.Get());     // ...then A
    pool.Release(AutoPtr<SqlCData>()); // an empty pointer changes nothing
    EXPECT_EQ(0u, pool.GetIdleCount());
}

TEST_F(SqlCDataTest, RetypingClearsTheUseButNotTheDataLength)
{
    SqlCDataPool pool(m_factory);
    AutoPtr<SqlCData> descriptor = pool.Get(SQL_C_CHAR);
    SqlCTypeMetadata* const metadata = descriptor->GetMetadata();
    char bytes[4];
    descriptor->SetBuffer(bytes);
    descriptor->SetDataLength(12);
    descriptor->SetOffset(2);
    descriptor->SetLength(7);
    descriptor->SetNull(true);
    descriptor->SetBufferValid(false);
    metadata->SetOctetLength(40);
    metadata->SetPrecision(3);
    pool.Release(std::move(descriptor));

    AutoPtr<SqlCData> same = pool.Get(SQL_C_CHAR);
    EXPECT_EQ(12, same->GetDataLength());
    EXPECT_EQ(nullptr, same->GetBuffer());
    EXPECT_EQ(0, same->GetOffset());
    EXPECT_EQ(0, same->GetLength());
    EXPECT_FALSE(same->IsNull());
    EXPECT_TRUE(same->IsBufferValid());
    EXPECT_EQ(metadata, same->GetMetadata()); // the same type keeps its metadata object, reset to its defaults
    EXPECT_EQ(1, metadata->GetPrecision());
    EXPECT_EQ(40, metadata->GetOctetLength()); // the octet length is not a default
    pool.Release(std::move(same));

    AutoPtr<SqlCData> other = pool.Get(SQL_C_DOUBLE);
    EXPECT_EQ(SQL_C_DOUBLE, other->GetMetadata()->GetSqlCType());
    EXPECT_EQ(TDW_C_DOUBLE, other->GetMetadata()->GetTDWType());

    pool.Release(std::move(other));
    EXPECT_EQ("InvalidArgumentParam", OvrinTest::Thrown([&] { pool.Get(-5); }).key);
    EXPECT_EQ(0u, pool.GetIdleCount()); // the descriptor that failed to retype is destroyed
}

TEST_F(SqlCDataTest, CallerOwnedMetadata)
{
    AutoPtr<SqlCTypeMetadata> own = m_factory.CreateNewSqlCTypeMetadata(SQL_C_BINARY);
    SqlCData descriptor(m_factory, *own);
    EXPECT_FALSE(descriptor.OwnsMetadata());
    descriptor.SetSqlCType(SQL_C_BINARY);
    EXPECT_EQ(own.Get(), descriptor.GetMetadata());
    descriptor.SetSqlCType(SQL_C_GUID);
    EXPECT_TRUE(descriptor.OwnsMetadata());
    EXPECT_NE(own.Get(), descriptor.GetMetadata());
    EXPECT_EQ(SQL_C_BINARY, own->GetSqlCType()); // the caller's metadata is left alone
}

TEST_F(SqlCDataTest, ProcessWidePool)
{
    EXPECT_EQ("runtime_error", OvrinTest::Thrown([] { SqlCDataPool pool; }).type); // no metadata factory yet
    SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(
        AutoPtr<SqlCTypeMetadataFactory>(new SqlCTypeMetadataFactory()));
    SqlCDataPool::s_poolInstance = new SqlCDataPool();
    SqlCDataPool::s_poolInstance->Release(SqlCDataPool::s_poolInstance->Get(SQL_C_CHAR));
    SqlCDataPool::DestroyInstance();
    EXPECT_EQ(nullptr, SqlCDataPool::s_poolInstance);
    SqlCDataPool::DestroyInstance(); // none: nothing happens
    SingletonWrapperT<SqlCTypeMetadataFactory>::DeleteInstance();
}
} // namespace
