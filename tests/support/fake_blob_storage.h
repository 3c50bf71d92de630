#pragma once
// A scripted storage client: records every PUT, reports progress in a few steps on later turns of the event
// loop, and fails the files the test names. Nothing is read from disk.
#include <QCoroTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>

#include "core/network/blob_storage.h"
#include "core/utils/picked_file.h"

namespace tallowen::test {

class FakeBlobStorage final : public BlobStorage {
public:
    struct Put {
        QUrl url;
        PickedFile file;
        qint64 length = 0;
        QString mimeType;
    };

    QCoro::Task<> put(QUrl uploadUrl, PickedFile file, qint64 length, QString mimeType,
                      BlobProgress onProgress) override {
        puts.push_back(Put{uploadUrl, file, length, mimeType});
        const QList<double> steps = progressSteps;
        const std::function<void(const PickedFile&, double)> hook = during;
        const std::exception_ptr failure = failures.value(file.fileName());
        for (double step : steps) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (onProgress) onProgress(step);
            if (hook) hook(file, step);
        }
        if (failure) std::rethrow_exception(failure);
    }

    QList<Put> puts;
    QList<double> progressSteps{0.25, 0.5, 1.0};
    // By file name: the error its PUT ends with.
    QMap<QString, std::exception_ptr> failures;
    // Runs after each progress step (the caller's state may be looked at there).
    std::function<void(const PickedFile&, double)> during;
};

}  // namespace tallowen::test
