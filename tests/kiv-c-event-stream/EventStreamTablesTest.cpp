// The event-stream library's error and log-subject tables, each whole against its golden file.
#include "kiv-c-event-stream/event_stream.h"

#include "cloud/RuntimeTableGolden.h"

#include <gtest/gtest.h>

TEST(KivEventStreamTables, ErrorsAndSubjectsMatchTheirGoldenFiles)
{
    CloudTest::ExpectErrorTableMatchesGolden(kiv_event_stream_error_info_list(), "libkiv-c-event-stream",
                                             "kiv-c-event-stream/golden/event_stream_errors.txt");
    CloudTest::ExpectSubjectListMatchesGolden(kiv_event_stream_log_subject_info_list(),
                                              "kiv-c-event-stream/golden/event_stream_log_subjects.txt");
}
