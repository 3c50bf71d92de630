#pragma once
// Sets the process's time zone for the life of the object and puts the previous one back after, so a test
// that needs a zone (daylight-saving changes, local midnights) passes under any zone the machine has.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace tallowen::test {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : previous_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray previous_;
    bool had_;
};

}  // namespace tallowen::test
