// The paper a test names to the system through PAPERSIZE and PAPERCONF, for as long as the
// object lives; the variables are put back as they were afterwards.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace tw::test {

class PaperSetting {
public:
    PaperSetting(const char* size, const char* conf)
        : size_(qgetenv("PAPERSIZE")), conf_(qgetenv("PAPERCONF")) {
        Set("PAPERSIZE", size);
        Set("PAPERCONF", conf);
    }
    ~PaperSetting() {
        qputenv("PAPERSIZE", size_);
        qputenv("PAPERCONF", conf_);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value == nullptr)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray size_;
    QByteArray conf_;
};

}  // namespace tw::test
