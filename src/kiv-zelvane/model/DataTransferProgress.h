// The progress of moving a cluster's data.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_DATA_TRANSFER_PROGRESS(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, Status, "Status")                                                                                \
    ZV_MEMBER(Double, CurrentRateInMegaBytesPerSecond, "CurrentRateInMegaBytesPerSecond")                              \
    ZV_MEMBER(Int64, TotalDataInMegaBytes, "TotalDataInMegaBytes")                                                     \
    ZV_MEMBER(Int64, DataTransferredInMegaBytes, "DataTransferredInMegaBytes")                                         \
    ZV_MEMBER(Int64, EstimatedTimeToCompletionInSeconds, "EstimatedTimeToCompletionInSeconds")                         \
    ZV_MEMBER(Int64, ElapsedTimeInSeconds, "ElapsedTimeInSeconds")

// Holds a status text and the figures of a data transfer, filled by the reader that
// ClusterRecords.cpp makes from the same layout. The rate is a Double, while amounts and times are
// whole Int64 numbers.
class DataTransferProgress
{
    // The class body comes wholly from the layout above, so members are added or removed there and
    // not here.
    KIV_XML_RECORD(DataTransferProgress, ZV_DATA_TRANSFER_PROGRESS)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
