// Attributes: the common base of the environment, connection and statement attribute stores.
#pragma once

#include "ODBC/Attributes/IAttributeChangedListener.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <vector>

namespace Ovrin
{
namespace Support
{
class IWarningListener;
} // namespace Support
namespace ODBC
{
/// Holds the values the ODBC layer keeps itself and the listeners told of changes. The store's section is recursive;
/// a store keeps it while it notifies its listeners. The listeners have a lock of their own: a store keeps its section
/// through its value's way to the data source (an exchange with the server), and a listener that goes (a statement's
/// free) waits for no such exchange, only for a notification under way.
class Attributes : public IAttributeChangedListener
{
public:
    /// The warning listener (the owning handle's diagnostics) receives the store's own warnings; not owned.
    explicit Attributes(Support::IWarningListener* in_warningListener);
    ~Attributes() override;

    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    /// Writes the attribute's value to the application's buffer.
    virtual void GetAttribute(int in_attribute, void* out_value, int in_bufferLength, int* out_length) = 0;

    /// Checks and keeps or passes on the application's value.
    virtual void SetAttribute(int in_attribute, void* in_value, int in_length) = 0;

    /// Appends the listener unless it is registered already; not owned.
    void RegisterListener(IAttributeChangedListener* in_listener);

    /// Removes the listener keeping the order of the others; an unknown listener is ignored.
    virtual void UnregisterListener(IAttributeChangedListener* in_listener);

    /// Writes a value to the application by its type: integers and pointers by their width (8 for pointers and
    /// native integers, 4, 2) with that width as the length; a string through the wide-string copy with byte
    /// lengths, in_bufferLength bytes of room and the truncation warning to the listener. Null outputs are
    /// skipped. Any other type raises ODBCInternalException "AttrDataTypeNotRecog".
    static void ExtractAttrData(Support::IWarningListener* in_warningListener, const Support::AttributeData& in_data,
                                int in_bufferLength, void* out_value, int* out_length);

    /// A new value of the type from the application's argument: integers take the pointer's value itself (the
    /// low 32 or 16 bits for the narrow types), a wide string is read as SQLWCHAR text of in_length bytes or
    /// SQL_NTS in the driver manager's encoding. Any other type raises ErrorException DIAG_GENERAL_ERROR
    /// "AttrTypeNotSupported".
    static Support::AutoPtr<Support::AttributeData> MakeNewAttrData(void* in_value, Support::AttributeType in_type,
                                                                    int in_length);

protected:
    /// Tells every listener in registration order; a listener's exception ends the loop and reaches the caller.
    void NotifyAttributeChanged(int in_attribute, void* in_value, int in_length);

    /// The values the store keeps itself: replacing a value releases the old one.
    Support::AutoValueMap<int, Support::AttributeData> m_values;

    /// Where the store's own warnings go; may be null.
    Support::IWarningListener* m_warningListener;

    /// Over the values and the DSI object of a derived store; recursive.
    Support::CriticalSection m_criticalSection;

private:
    Support::CriticalSection m_listenersLock;            // over m_listeners; inside m_criticalSection, never around it
    std::vector<IAttributeChangedListener*> m_listeners; // registration order, no duplicates
};
} // namespace ODBC
} // namespace Ovrin
