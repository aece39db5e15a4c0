// The progress of restoring a cluster from a snapshot.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_RESTORE_STATUS(ZV_MEMBER, ZV_LIST)                                                                          \
    ZV_MEMBER(String, Status, "Status")                                                                                \
    ZV_MEMBER(Double, CurrentRestoreRateInMegaBytesPerSecond, "CurrentRestoreRateInMegaBytesPerSecond")                \
    ZV_MEMBER(Int64, SnapshotSizeInMegaBytes, "SnapshotSizeInMegaBytes")                                               \
    ZV_MEMBER(Int64, ProgressInMegaBytes, "ProgressInMegaBytes")                                                       \
    ZV_MEMBER(Int64, ElapsedTimeInSeconds, "ElapsedTimeInSeconds")                                                     \
    ZV_MEMBER(Int64, EstimatedTimeToCompletionInSeconds, "EstimatedTimeToCompletionInSeconds")

class RestoreStatus
{
    KIV_XML_RECORD(RestoreStatus, ZV_RESTORE_STATUS)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
