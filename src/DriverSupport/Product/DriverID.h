// DriverID: the values of the product file (enciphered XML beside the driver library), read once per process.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

#include <atomic>
#include <map>
#include <string>

namespace Ovrin
{
namespace DriverSupport
{
class DriverID
{
public:
    /// The NULL string every lookup of a missing name gives (a missing name and an empty value are alike to
    /// callers, who test the length).
    static const Support::ovrin_wstring DID_VAL_NOT_FOUND;

    /// Reads and deciphers the file and takes each XML element that carries text as one value (element name to
    /// trimmed text; a later element of the same name wins). A file that is missing, unreadable, not deciphered or
    /// not XML gives the values completed before the fault, usually none; ErrorExceptions of the file are never
    /// passed on.
    explicit DriverID(const Support::ovrin_wstring& in_path);
    ~DriverID();

    /// The value of the name in the given instance or, when it is null, in the process-wide one, which the first
    /// such call reads from in_path (later paths are ignored); DID_VAL_NOT_FOUND when absent.
    static const Support::ovrin_wstring& GetDriverIDValue(const Support::ovrin_wstring& in_path,
                                                          const Support::ovrin_wstring& in_name, DriverID* in_instance);

    DriverID(const DriverID&) = delete;
    DriverID& operator=(const DriverID&) = delete;

private:
    class Parse;

    void Decipher(const Support::ovrin_wstring& in_path);

    static Support::AutoPtr<DriverID> s_instance;
    static std::atomic<DriverID*> s_readInstance; // s_instance once it is complete: later lookups take no lock

    std::string m_decryptedText;
    std::map<Support::ovrin_wstring, Support::ovrin_wstring> m_values; // exact names
};
} // namespace DriverSupport
} // namespace Ovrin
