// Fuzz target: the input's tail, in a heap block of exactly its size, as a binary cell's server text; its first two
// bytes choose the column's format and type and a piece size. Decoded whole and then piece by piece, the pieces
// make the whole, a piece that says more remains is full, and nothing is read outside the cell. A hexadecimal text
// with a character that is not a digit fails with its own error.
#include "../ExpectedFailures.h"
#include "../FuzzRequire.h"
#include "DSI/Exceptions/DSIException.h"
#include "PostgreSQLODBC/DataEngine/VUDBinaryCell.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace
{
using OvrinFuzz::Require;

struct Holders
{
    Holders()
    {
        factory.SetSqlDataTypeUtilities(&utilities);
        metadata = factory.CreateNewSqlTypeMetadata(SQL_LONGVARBINARY);
    }
    SqlDataTypeUtilities utilities;
    SqlTypeMetadataFactory factory{ENC_UTF_8, ENC_UTF_16LE};
    AutoPtr<SqlTypeMetadata> metadata;
    SqlDataFactory dataFactory;
};

std::string Bytes(SqlData& in_value)
{
    return in_value.GetLength() == 0
               ? std::string()
               : std::string(reinterpret_cast<const char*>(in_value.GetBuffer()), in_value.GetLength());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* in_data, std::size_t in_size)
{
    static const bool s_initialized = (ovrin_wstring::InitializeAppCharEncoding(), true);
    (void)s_initialized;
    if (in_size < 2)
        return 0;
    static Holders s_holders;
    const std::int32_t format = in_data[0] & 1;
    constexpr Oid OIDS[] = {17, 3999, 6551, 3000};
    const Oid oid = OIDS[(in_data[0] >> 1) & 3];
    const long piece = 1 + in_data[1] % 16;
    const std::size_t length = in_size - 2;
    std::unique_ptr<char[]> cell(new char[length == 0 ? 1 : length]);
    if (length > 0)
        std::memcpy(cell.get(), in_data + 2, length);
    const auto cellLength = static_cast<std::int32_t>(length);
    const bool hex = VUDBinaryCell::IsHexForm(cell.get(), cellLength, format, oid);
    AutoPtr<SqlData> value = s_holders.dataFactory.CreateNewSqlData(*s_holders.metadata);
    std::string whole;
    try
    {
        Require(!VUDBinaryCell::Retrieve(cell.get(), cellLength, hex, 0, -1, *value), "the whole value leaves nothing");
        whole = Bytes(*value);
    }
    catch (const std::exception& e)
    {
        if (hex && OvrinFuzz::IsError<DSI::DSIException>(e, "DSIHexToBinaryConversionInvalidCharacterError"))
            return 0;
        throw;
    }
    Require(whole.size() <= length, "never more bytes than characters");
    std::string pieces;
    long offset = 0;
    for (std::size_t round = 0;; ++round)
    {
        Require(round <= length + 1, "the pieces come to an end");
        const bool more = VUDBinaryCell::Retrieve(cell.get(), cellLength, hex, offset, piece, *value);
        const std::string got = Bytes(*value);
        Require(!more || static_cast<long>(got.size()) == piece, "a piece before the end is full");
        pieces += got;
        offset += static_cast<long>(got.size());
        if (!more)
            break;
    }
    Require(pieces == whole, "the pieces make the whole");
    return 0;
}
