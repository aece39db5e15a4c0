// The MQTT library's error and log-subject tables, each whole against its golden file.
#include "kiv-c-mqtt/mqtt.h"

#include "cloud/RuntimeTableGolden.h"

#include <gtest/gtest.h>

TEST(KivMqttTables, ErrorsAndSubjectsMatchTheirGoldenFiles)
{
    CloudTest::ExpectErrorTableMatchesGolden(kiv_mqtt_error_info_list(), "libkiv-c-mqtt",
                                             "kiv-c-mqtt/golden/mqtt_errors.txt");
    CloudTest::ExpectSubjectListMatchesGolden(kiv_mqtt_log_subject_info_list(),
                                              "kiv-c-mqtt/golden/mqtt_log_subjects.txt");
}
