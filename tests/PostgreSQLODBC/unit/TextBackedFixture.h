// The fixture of the text-backed values' tests: the typed-data singletons, metadata factories and error capture.
#pragma once

#include "Support/ErrorException.h"
#include "Support/PlatformFixture.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace text_backed_test
{
// Tests derive from this for the instance helpers, while the static ones are public so that free
// functions such as IntegerRoundTrip can call them without a fixture object.
class TextBackedFixture : public OvrinTest::WithPlatform
{
protected:
    // The base is set up first here and torn down last in TearDown, so both singletons are
    // installed and deleted while the base's set-up still holds.
    void SetUp() override
    {
        WithPlatform::SetUp();
        Ovrin::Support::SingletonWrapperT<Ovrin::Support::SqlDataTypeUtilities>::SetInstance(
            Ovrin::Support::AutoPtr<Ovrin::Support::SqlDataTypeUtilities>(new Ovrin::Support::SqlDataTypeUtilities()));
        Ovrin::Support::SingletonWrapperT<Ovrin::Support::SqlCDataTypeUtilities>::SetInstance(
            Ovrin::Support::AutoPtr<Ovrin::Support::SqlCDataTypeUtilities>(
                new Ovrin::Support::SqlCDataTypeUtilities()));
    }
    void TearDown() override
    {
        Ovrin::Support::SingletonWrapperT<Ovrin::Support::SqlDataTypeUtilities>::DeleteInstance();
        Ovrin::Support::SingletonWrapperT<Ovrin::Support::SqlCDataTypeUtilities>::DeleteInstance();
        WithPlatform::TearDown();
    }

    // Signedness is passed apart from the type code because one code covers both ranges:
    // SQL_TINYINT reads "-128" when signed and "255" when unsigned.
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlTypeMetadata> Metadata(short in_sqlType, bool in_isUnsigned = false)
    {
        return m_sqlFactory.CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
    }

public:
    /// The text in a heap block of exactly its length (no terminator), so that access past it is caught.
    static std::unique_ptr<char[]> ExactCopy(const std::string& in_text)
    {
        // An empty text gets a one-byte block whose byte is never set, so callers must go by the
        // length, 0.
        std::unique_ptr<char[]> copy(new char[in_text.empty() ? 1 : in_text.size()]);
        // Copying by size keeps embedded NULs: "1 day\0" given as 6 bytes stays 6, where a string
        // copy would stop at 5.
        std::memcpy(copy.get(), in_text.data(), in_text.size());
        return copy;
    }

    /// "key" of the ErrorException the call throws, or "" when it returns.
    template <typename Call> static std::string ErrorOf(Call&& in_call)
    {
        // Only ErrorException becomes a key; another exception type passes through to the test.
        // The call's return value is dropped, so callers bring results out through captured
        // variables.
        try
        {
            in_call();
        }
        catch (const Ovrin::Support::ErrorException& e)
        {
            Ovrin::Support::ovrin_wstring key;
            e.GetMessageKeyOrText(key);
            return key.GetAsUTF8();
        }
        return "";
    }

protected:
    // Both factories are constructed with the fixture object, before SetUp installs the
    // singletons, so their constructors cannot count on them.
    Ovrin::Support::SqlTypeMetadataFactory m_sqlFactory{Ovrin::Support::ENC_UTF_8, Ovrin::Support::ENC_UTF_16LE};
    Ovrin::Support::SqlCTypeMetadataFactory m_cFactory;
};
} // namespace text_backed_test
