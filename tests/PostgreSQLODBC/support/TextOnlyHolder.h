// A character-backed holder that only carries text, for the value types whose own holders belong to the driver's
// data factory.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"

namespace OvrinTest
{
/// GetBuffer gives the text itself; nothing is ever rebuilt.
class TextOnlyHolder : public Ovrin::PostgreSQLODBC::DSCharBaseDataType
{
public:
    using DSCharBaseDataType::DSCharBaseDataType;
    ~TextOnlyHolder() override;
    unsigned char* GetBuffer() override;
    void InitializeCharBuffer() override {}
};
} // namespace OvrinTest
